#pragma once
// The workbench's terminal. Programs, traces and the window only append lines
// to it; its own job is input: during a read it lets the user type behind the
// prompt, keeps the earlier output from being edited, and waits for Enter
// while the rest of the window keeps working.

#include "text_line_list.h"

#include <QPlainTextEdit>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QEventLoop;
class QMimeData;

namespace quarnel {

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
    TLineSink& Lines() { return Pending; }
    // Writes the newest collected lines in one insertion and puts the caret at
    // the end; what no longer fits the document's window is kept aside until
    // the user scrolls up to it.
    void FlushLines();
    // Empties the console, collected and set-aside lines included.
    void ClearLines();
    // How many lines were ever collected: a mark RemoveLinesSince goes back to.
    std::uint64_t Written() const { return Pending.Total(); }
    // Takes away every line collected after the mark, as if they had never
    // been written; lines a clear took already are not counted twice.
    void RemoveLinesSince(std::uint64_t mark);
    // Every line the console holds, also those not in the document yet,
    // joined with "\n"; lines collected but not flushed yet do not count.
    QString AllText() const;
    int LineCount() const;

    // Where the pending input begins (a Qt text position); kept after a read.
    std::int32_t InputStart = 0;
    // Set by Enter while a read is pending.
    bool InputDone = false;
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
    // Which read is pending: a number read lets only a number be typed.
    enum class TRead { None, Text, Number };

    // The newest kMaxLines lines since the last flush. The slots are reused
    // from flush to flush, so a steady stream of lines allocates nothing.
    class TPendingLines : public TLineSink {
    public:
        void Add(std::string_view text) override;
        // Calls visit for each kept line, oldest first.
        template <typename F> void ForEach(F&& visit) const {
            for (std::size_t i = 0; i < Size; ++i) {
                visit(Slots[(First + i) % Slots.size()]);
            }
        }
        std::size_t Count() const { return Size; }
        std::uint64_t Total() const { return Added; }
        void SetTotal(std::uint64_t total) { Added = total; }
        void Clear() {
            First = 0;
            Size = 0;
        }
        // Also gives the memory of the slots back.
        void Release() {
            std::vector<std::string>().swap(Slots);
            Clear();
        }

    private:
        std::vector<std::string> Slots;
        std::size_t First = 0;
        std::size_t Size = 0;
        std::uint64_t Added = 0;
    };

    // The text from InputStart to the end, nothing when the console is
    // destroyed during the wait.
    std::optional<std::string> Read(TRead read);
    void StartInput(TRead read);
    std::string FinishInput();
    std::string InputText() const;
    void OnTextChanged();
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
    // Moves the newest count of Earlier to the top of the document, keeping
    // the view, the caret and the input start on the same text.
    void ShowEarlier(std::size_t count);
    void OnScrolled();

    TPendingLines Pending;
    // The oldest lines, which precede the document's first line. Their number
    // and the document's lines together stay within kMaxLines.
    std::deque<QString> Earlier;
    bool ShowEarlierQueued = false;
    // Written() at the last ClearLines.
    std::uint64_t ClearedAt = 0;
    // The document holds at least one line written by FlushLines. A single
    // empty line leaves the text empty, so the text alone cannot tell.
    bool HasLines = false;
    TRead Reading = TRead::None;
    QEventLoop* Wait = nullptr;
    QPointer<QWidget> WatchedWindow;
};

} // namespace quarnel
