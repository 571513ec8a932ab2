#pragma once
// The program editor on the Code page.

#include "text_line_list.h"

#include <Qsci/qsciscintilla.h>

namespace quarnel {

class TCodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TCodeEditor(QWidget* parent = nullptr);

    // The program as Windows-1252 lines, split as a file would be. A
    // character Windows-1252 cannot hold becomes "?", which no command
    // accepts, so the syntax test points at its line.
    TTextLineList Lines() const;
    void SetLines(const TTextLineList& lines);

    // Frees the given keys from the editor's own key map, so the window's
    // actions receive them.
    void ReleaseKeys(const QList<QKeySequence>& keys);
};

} // namespace quarnel
