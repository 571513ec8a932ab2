#pragma once
// The workbench's terminal. Programs, traces and the window only append lines
// to it; its own job is input: during a read it lets the user type behind the
// prompt, keeps the earlier output from being edited, and waits for Enter
// while the rest of the window keeps working.

#include "console/console_lines.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QEventLoop;
class QMimeData;

namespace quarnel {

namespace test {
struct TConsoleProbe;
} // namespace test

class TConsole : public QPlainTextEdit {
    Q_OBJECT
public:
    // A long run prints millions of lines; only the newest are worth the
    // memory and the layout time.
    static constexpr int kMaxLines = 100000;
    // The document itself holds only the newest lines; writing a block costs
    // about 2 us, so a window this size is written in ~10 ms, while still
    // giving thousands of lines of scrollback before older lines have to be
    // brought in. Earlier lines come back in chunks of the same size when the
    // view reaches the top.
    static constexpr int kShownLines = 5000;
    // While a run goes on at full speed the next flush replaces the document
    // within a fraction of a second, so writing a window's worth each time
    // would be wasted; this many lines still more than fill a tall screen,
    // so the view can be scrolled up into the earlier ones.
    static constexpr int kLiveLines = 500;

    explicit TConsole(QWidget* parent = nullptr);
    ~TConsole() override;

    // Both wait for Enter while the event loop keeps running. They also return
    // when the application quits, when the console's window is closed, on
    // CancelInput() and when the console is destroyed; what was typed so far
    // then counts (nothing, if the console is gone).
    // 0 when the typed text is not a number.
    std::int32_t ReadNumber();
    // Windows-1252, without leading and trailing bytes 0 to 32.
    std::string ReadText();
    // Ends a pending read as if the application were quitting.
    void CancelInput();
    // The same input without a wait: the console turns writable behind the
    // prompt, inputEntered fires on Enter, and EndNumberInput takes the
    // number (0 when the typed text is none) and makes it read-only again.
    void BeginNumberInput();
    std::int32_t EndNumberInput();

    // Collects Windows-1252 lines cheaply; they reach the screen on
    // FlushLines(), each on a line of its own.
    TLineSink& Lines() { return Store; }
    // Writes the newest collected lines in one insertion and puts the caret at
    // the end; what no longer fits the document's window stays in the store
    // until the user scrolls up to it. When more lines than newest came since
    // the last flush, the document holds only the newest of them.
    void FlushLines(int newest = kShownLines);
    // Empties the console, collected lines included.
    void ClearLines();
    // How many lines were ever collected: a mark RemoveLinesSince goes back to.
    std::uint64_t Written() const { return Store.End(); }
    // Written() as it changes.
    const std::uint64_t* WrittenCounter() const { return Store.EndCounter(); }
    // Takes away every line collected after the mark, as if they had never
    // been written; lines a clear took already are not counted twice.
    void RemoveLinesSince(std::uint64_t mark);
    // Every line the console holds, also those not in the document yet,
    // joined with "\n"; lines collected but not flushed yet do not count.
    QString AllText() const;
    int LineCount() const;

    // Where the pending input begins (a Qt text position); kept after a read.
    std::int32_t InputStart() const { return FInputStart; }
    // A ReadNumber or ReadText waits, or has its Enter and is about to return.
    bool ReadPending() const { return Reading != TRead::None; }

signals:
    // A prompt made the console writable, or its end made it read-only.
    void editableChanged();
    // Enter ended the input BeginNumberInput began.
    void inputEntered();

public slots:
    // Hides QPlainTextEdit::selectAll: a selection of everything must include
    // the lines kept aside, so they are written into the document first.
    void selectAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct test::TConsoleProbe;

    // Which read is pending: a number read lets only a number be typed.
    enum class TRead { None, Text, Number };

    // The text from InputStart to the end, nothing when the console is
    // destroyed during the wait.
    std::optional<std::string> Read(TRead read);
    void StartInput(TRead read);
    std::string FinishInput();
    std::string InputText() const;
    // Windows-1252 bytes of text, "?" for what they cannot hold.
    static std::string TypedBytes(QString text);
    void KeepCaretInInput();
    void SetEditable(bool editable);
    void EndWait();
    // Whether a typed character may reach the text, with s the selection start
    // before the caret is corrected.
    bool CharacterAccepted(QChar c, int s) const;
    bool TextAccepted(const QString& text, int s) const;
    // Word and line deletions reach backwards past the caret.
    bool DeletesBeforeInput(const QKeyEvent* event) const;
    int EndPosition() const;
    // Lines of the document, 0 when it holds none (an empty document may hold
    // one empty line).
    int DocumentLines() const;
    // Lines before the document's first one that the store still keeps.
    std::uint64_t EarlierLines() const;
    // Writes the store's lines from..to - 1 into text, each followed by a
    // line break.
    void AppendLines(QString& text, std::uint64_t from, std::uint64_t to) const;
    // Moves the newest count of the earlier lines to the top of the document,
    // keeping the view, the caret and the input start on the same text.
    void ShowEarlier(std::uint64_t count);
    void OnScrolled();
    // After a read the typed text is part of the console's lines: the store
    // takes the document's lines from the prompt's on.
    void KeepTypedLines();

    // Every line written, as bytes; the document shows the newest of them.
    TConsoleLines Store{kMaxLines};
    // The store's numbers of the document's first line and of the line after
    // its last. Outside a read the document's lines are exactly these; a
    // number below Store.First() is a line the store no longer keeps (a long
    // read held it on screen). The document holds one empty line, not none,
    // when its text is empty and ShownEnd > ShownFirst.
    std::uint64_t ShownFirst = 0;
    std::uint64_t ShownEnd = 0;
    bool ShowEarlierQueued = false;
    // Written() at the last ClearLines.
    std::uint64_t ClearedAt = 0;
    // Where the pending input begins.
    std::int32_t FInputStart = 0;
    // Set by Enter while a read is pending; tests ask it through their probe.
    bool InputDone = false;
    TRead Reading = TRead::None;
    QEventLoop* Wait = nullptr;
    QPointer<QWidget> WatchedWindow;
};

} // namespace quarnel
