#pragma once
// Lets the finder work on a QScintilla editor.

#include "editor/finder.h"

class QsciScintilla;

namespace quarnel {

// How the search and the error list's jump show a line: decide whether the
// line of a position lies off screen (unfolding it) before the caret moves
// there, because moving the caret scrolls just far enough to show it; then,
// where it was off screen, scroll it into the middle.
bool LineOffScreen(QsciScintilla& editor, long position);
void CentreLine(QsciScintilla& editor, long position);

// The editor addresses its text by byte positions in its own encoding (UTF-8
// in the workbench), the finder by QString indices; this class translates
// between the two through the editor's UTF-16 code-unit counting, which
// matches QString indices in every encoding the editor supports.
class TEditorSearchText : public TSearchText {
public:
    explicit TEditorSearchText(QsciScintilla* editor);

    QString Text() const override;
    int Caret() const override;
    // A range that lies off screen is centred; one already visible does not
    // move the view.
    void Select(int start, int end, bool caretAtStart) override;
    // One undo step, however large the range.
    void ReplaceRange(int start, int end, const QString& with) override;

private:
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    long PositionOf(int index) const;
    int IndexOf(long position) const;
    QsciScintilla* FEditor;
};

} // namespace quarnel
