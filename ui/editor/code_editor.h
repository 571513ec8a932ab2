#pragma once
// The program editor on the Code page.

#include "common/colour_scheme.h"
#include "file_encoding.h"
#include "text_line_list.h"

#include <Qsci/qsciscintilla.h>

#include <string>

namespace quarnel {

class TQuarnelHighlighter;

class TCodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TCodeEditor(QWidget* parent = nullptr);

    // The program as Windows-1252 lines, split as a file would be. A
    // character Windows-1252 cannot hold becomes "?", which no command
    // accepts, so the syntax test points at its line.
    TTextLineList Lines() const;
    // lines: in the given file encoding (UTF-8 without the mark for either
    // UTF-8 form). A loaded program starts a fresh undo history; as a change
    // it replaces the text the way typing would, undoable and modified.
    void SetLines(const TTextLineList& lines, TFileEncoding encoding = TFileEncoding::Windows1252,
                  bool asChange = false);
    // The whole text, NUL characters included.
    QString FullText() const;
    // The same as UTF-8, straight from the editor's buffer.
    std::string FullUtf8() const;

    // A document saved in UTF-8 holds any character; one saved in
    // Windows-1252 refuses what the code page lacks.
    void SetHoldsAnyCharacter(bool any) { HoldsAnyCharacter = any; }
    // Why the text would be refused; empty when it is welcome.
    QString RefusalFor(const QString& text) const;

    // Frees the given keys from the editor's own key map, so the window's
    // actions receive them.
    void ReleaseKeys(const QList<QKeySequence>& keys);

    // False while typing overwrites (the Insert key toggles).
    bool InsertMode() const { return !overwriteMode(); }

    // The caret counted from 0. The column includes the blanks the caret
    // stands behind when it has been moved past the end of its line.
    void CaretLineColumn(int* line, int* column) const;

    // Reports a status change the last commands caused now rather than at
    // the next paint, so that a colour set next outlives it.
    void SettleStatus() { CheckStatus(); }

    TQuarnelHighlighter* Highlighter() const { return QuarnelHighlighter; }

    // The colours of the editor's palette, light or dark.
    const TColourScheme& Colours() const { return FColours; }
    // The caret's line in its usual colour, or red after a jump to the line
    // of an error message.
    void ShowCaretLine();
    void ShowErrorLine();

    void setLexer(QsciLexer* lexer = nullptr) override;

public slots:
    // Refuses (with a beep) a clipboard text that Windows-1252 cannot hold.
    void paste() override;

signals:
    // The caret, the selection, the modified state, the insert mode or the
    // scroll position changed.
    void statusChanged();
    // The palette changed and the editor took its colours from it.
    void coloursChanged();
    // Text the document could not save was refused; reason says which
    // character it was.
    void textRefused(const QString& reason);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

private:
    // What the status bar and the caret line follow; Scintilla positions.
    struct TStatus {
        long Caret = 0;
        long Anchor = 0;
        // Blanks beyond the line's end that the caret and the anchor stand behind.
        long CaretVirtualSpace = 0;
        long AnchorVirtualSpace = 0;
        long FirstVisibleLine = 0;
        long HorizontalOffset = 0;
        bool Modified = false;
        bool Overwrite = false;

        bool operator==(const TStatus&) const = default;
    };

    TQuarnelHighlighter* QuarnelHighlighter = nullptr;
    bool HoldsAnyCharacter = false;
    TColourScheme FColours;
    bool FErrorLine = false;
    bool FDarkApplied = false;
    TStatus LastStatus{};
    int GutterDigits = 0;
    bool GutterGradient = false;

    // Text the document could not save: true after telling why.
    bool RefusesUnsavable(const QString& text) const;
    void ApplyGutterStyle();
    void ApplyColours();
    void FitGutter();
    void NumberVisibleLines();
    TStatus CurrentStatus() const;
    void CheckStatus();
    // Word moves and the enhanced End key; false for other commands.
    bool MoveOurWay(int command);
    long EnhancedLineEnd(long caret) const;
    long WordBoundary(long pos, bool forward) const;
    void PaintGutterGradient(const QRegion& region);
};

} // namespace quarnel
