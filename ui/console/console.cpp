#include "console/console.h"

#include "common/colour_scheme.h"

#include "common/qt_text.h"
#include "number_syntax.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace quarnel {

TConsole::TConsole(QWidget* parent) : QPlainTextEdit(parent) {
    setAccessibleName(QStringLiteral("Konsole"));
    SetEditable(false);

    // Light on black whatever the desktop's colours are.
    QPalette colours = palette();
    const TColourScheme scheme = ColoursFor(colours);
    colours.setColor(QPalette::Base, scheme.ConsolePaper);
    colours.setColor(QPalette::Text, scheme.ConsoleText);
    setPalette(colours);
    // Courier New is rare outside Windows; the fallback must still line up
    // columns.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    setFont(font);

    // Long lines wrap, so the text never needs a horizontal bar.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // No maximum block count: the document would drop its first lines on its
    // own, behind the back of the input start. FlushLines keeps the count bounded.
    // Undo would take back program output along with typing, and the history
    // of millions of appended lines would cost memory.
    setUndoRedoEnabled(false);
    // A drop is an edit at the mouse position, which may lie in the earlier
    // output; moving text within the console would cut it from there.
    setAcceptDrops(false);
    // Tab moves the focus on, as in the other panes; no number or line needs a
    // tab character.
    setTabChangesFocus(true);

    connect(this, &QPlainTextEdit::textChanged, this, &TConsole::KeepCaretInInput);
    // The earlier lines come in when the view reaches the top, however it
    // got there (also by a mouse selection that scrolls). An action is
    // reported even when the bar is already at the top, as a click on its
    // arrow there is.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TConsole::OnScrolled);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &TConsole::OnScrolled);
}

TConsole::~TConsole() {
    // The read that is waiting finds out through its own guard that the
    // console is gone.
    EndWait();
}

int TConsole::DocumentLines() const {
    if (!document()->isEmpty()) {
        return document()->blockCount();
    }
    return ShownEnd > ShownFirst ? 1 : 0;
}

std::uint64_t TConsole::EarlierLines() const {
    return ShownFirst > Store.First() ? ShownFirst - Store.First() : 0;
}

void TConsole::AppendLines(QString& text, std::uint64_t from, std::uint64_t to) const {
    if (from >= to) {
        return;
    }
    const qsizetype start = text.size();
    text.resize(start + static_cast<qsizetype>(Store.Bytes(from, to) + (to - from)));
    QChar* out = text.data() + start;
    for (std::uint64_t number = from; number < to; ++number) {
        out = WriteCp1252(Store.Line(number), out);
        *out++ = u'\n';
    }
}

void TConsole::FlushLines(int newest) {
    const std::uint64_t end = Store.End();
    if (end <= ShownEnd) {
        return;
    }
    QTextDocument* doc = document();
    const bool reading = Reading != TRead::None;
    const int shown = DocumentLines();
    // The new lines the store still keeps; more of them than the bound were
    // written since the last flush when the store dropped some.
    const std::uint64_t first = Store.First();
    const std::uint64_t count = end - std::max(ShownEnd, first);
    // Lines are written behind a pending read's input, which must stay in the
    // document, so then all of them go in; otherwise only the newest asked for.
    const std::uint64_t written =
        reading ? count : std::min(count, static_cast<std::uint64_t>(std::max(newest, 1)));
    // The document's first line after the flush: more new lines than are
    // written replace all of it. Otherwise it gives enough lines from its top to get
    // back to its window, but a window's worth per flush at most (it grew
    // beyond because the user brought earlier lines in), and at least those
    // the store dropped.
    std::uint64_t top = end - written;
    if (written == count) {
        const int over = std::clamp(
            std::min(shown + static_cast<int>(count) - kShownLines, kShownLines), 0, shown);
        top = std::max(ShownFirst + static_cast<std::uint64_t>(over), first);
        if (reading) {
            // The input start may lie beyond the end when the console was
            // cleared during the read. Until the read is over, the console
            // may hold more than kMaxLines.
            const int input = doc->findBlock(std::min(FInputStart, EndPosition())).blockNumber();
            top = std::min(top, ShownFirst + static_cast<std::uint64_t>(input));
        }
    }
    const int removed =
        static_cast<int>(std::min<std::uint64_t>(top - std::min(top, ShownFirst), shown));
    if (removed == shown) {
        clear();
        ShownFirst = end - written;
    } else if (removed > 0) {
        const int cut = doc->findBlockByNumber(removed).position();
        // Before the edit: the caret check on textChanged compares the
        // moved caret with it.
        FInputStart = std::max(0, FInputStart - cut);
        QTextCursor topLines(doc);
        topLines.setPosition(cut, QTextCursor::KeepAnchor);
        topLines.removeSelectedText();
        ShownFirst += static_cast<std::uint64_t>(removed);
    }

    // Like appendPlainText: the first line goes on a line of its own, also
    // when the last line holds typed input without a line break.
    QString text;
    if (removed < shown) {
        text += u'\n';
    }
    AppendLines(text, end - written, end);
    text.chop(1);
    // One insertion lets the document and its layout catch up once, however
    // many lines arrived.
    QTextCursor last(doc);
    last.movePosition(QTextCursor::End);
    last.insertText(text);
    ShownEnd = end;
    setTextCursor(last);
}

void TConsole::ClearLines() {
    ClearedAt = Store.End();
    Store.Clear();
    ShownFirst = ClearedAt;
    ShownEnd = ClearedAt;
    clear();
}

void TConsole::RemoveLinesSince(std::uint64_t mark) {
    FlushLines();
    const std::uint64_t from = std::max(mark, ClearedAt);
    if (Written() <= from) {
        return;
    }
    if (from <= ShownFirst) {
        clear();
    } else if (from < ShownEnd) {
        // From the line break before the first line that goes to the end.
        QTextCursor cut(document());
        cut.setPosition(
            document()->findBlockByNumber(static_cast<int>(from - ShownFirst)).position() - 1);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    Store.TruncateTo(from);
    ShownEnd = std::min(ShownEnd, from);
    ShownFirst = std::min(ShownFirst, ShownEnd);
    if (DocumentLines() == 0) {
        ShowEarlier(kShownLines);
    }
    FInputStart = std::min(FInputStart, EndPosition());
    moveCursor(QTextCursor::End);
}

QString TConsole::AllText() const {
    const std::uint64_t earlier = EarlierLines();
    QString all;
    all.reserve(static_cast<qsizetype>(Store.Bytes(ShownFirst - earlier, ShownFirst) + earlier) +
                document()->characterCount());
    AppendLines(all, ShownFirst - earlier, ShownFirst);
    if (DocumentLines() == 0) {
        all.chop(1);
        return all;
    }
    // Block by block; toPlainText would turn no-break spaces into blanks.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock()) {
            all += u'\n';
        }
        all += block.text();
    }
    return all;
}

int TConsole::LineCount() const {
    return static_cast<int>(EarlierLines()) + DocumentLines();
}

void TConsole::selectAll() {
    ShowEarlier(EarlierLines());
    QPlainTextEdit::selectAll();
}

void TConsole::OnScrolled() {
    if (EarlierLines() == 0 || ShowEarlierQueued) {
        return;
    }
    // Once the scroll that got here is over: a drag of the slider would
    // otherwise go on in a range that changed under it.
    ShowEarlierQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ShowEarlierQueued = false;
            const QScrollBar* bar = verticalScrollBar();
            // A hidden console cannot have been scrolled by the user.
            if (isVisible() && bar->value() == bar->minimum()) {
                ShowEarlier(kShownLines);
            }
        },
        Qt::QueuedConnection);
}

void TConsole::ShowEarlier(std::uint64_t count) {
    count = std::min(count, EarlierLines());
    if (count == 0) {
        return;
    }
    const bool hadLines = DocumentLines() > 0;
    QString text;
    AppendLines(text, ShownFirst - count, ShownFirst);
    ShownFirst -= count;
    if (!hadLines) {
        text.chop(1);
    }

    QScrollBar* bar = verticalScrollBar();
    const QTextBlock top = firstVisibleBlock();
    const int topNumber = top.blockNumber();
    const int wrappedLines = bar->value() - top.firstLineNumber();
    // Before the edit, as in FlushLines. The caret and the selection are
    // cursors of the document, which moves them along by itself.
    FInputStart += static_cast<std::int32_t>(text.size());
    QTextCursor start(document());
    start.insertText(text);
    if (hadLines) {
        const QTextBlock same = document()->findBlockByNumber(topNumber + static_cast<int>(count));
        bar->setValue(same.firstLineNumber() + wrappedLines);
    }
}

void TConsole::KeepTypedLines() {
    const int lines = DocumentLines();
    QTextDocument* doc = document();
    // The prompt's line; everything when the console was cleared during the
    // read, as the input start then lies beyond the end.
    const auto input = static_cast<std::uint64_t>(
        doc->findBlock(std::min(FInputStart, EndPosition())).blockNumber());
    const std::uint64_t from =
        std::max(ShownFirst + std::min(input, ShownEnd - ShownFirst), Store.First());
    // Lines collected during the read but not flushed follow the typed ones.
    std::vector<std::string> pending;
    for (std::uint64_t number = std::max(ShownEnd, Store.First()); number < Store.End(); ++number) {
        pending.emplace_back(Store.Line(number));
    }
    Store.TruncateTo(from);
    for (QTextBlock block = doc->findBlockByNumber(static_cast<int>(from - ShownFirst));
         block.isValid() && block.blockNumber() < lines; block = block.next()) {
        Store.Add(TypedBytes(block.text()));
    }
    ShownEnd = Store.End();
    ShownFirst = ShownEnd - std::min(ShownEnd, static_cast<std::uint64_t>(lines));
    for (const std::string& line : pending) {
        Store.Add(line);
    }
}

} // namespace quarnel
