#pragma once
// Colours a program in the editor: comments green and italic, numbers blue,
// everything else in the editor's own font and colour.

#include "common/colour_scheme.h"

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

namespace quarnel {

class TQuarnelHighlighter : public QsciLexerCustom {
    Q_OBJECT
public:
    enum TStyle { Plain = 0, Comment = 1, Number = 2 };

    explicit TQuarnelHighlighter(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;

    // Every style takes this font and the scheme's paper; plain text and
    // numbers the font, comments its italic form.
    void SetBaseFont(const QFont& font, const TColourScheme& colours);

    // Styles whole lines only: nothing of the language reaches past a line
    // break, so restyling the lines Scintilla asks for is always enough.
    void styleText(int start, int end) override;
};

} // namespace quarnel
