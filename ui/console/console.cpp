#include "console/console.h"

#include "common/colour_scheme.h"

#include "common/qt_text.h"
#include "number_syntax.h"
#include "text1252.h"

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

void TConsole::TPendingLines::Add(std::string_view text) {
    ++Added;
    if (Size < Slots.size()) {
        Slots[(First + Size) % Slots.size()].assign(text);
        ++Size;
    } else if (Slots.size() < static_cast<std::size_t>(kMaxLines)) {
        // The ring only starts to turn once it is full, so First is still 0.
        Slots.emplace_back(text);
        ++Size;
    } else {
        Slots[First].assign(text);
        First = (First + 1) % Slots.size();
    }
}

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
    // own, behind the back of InputStart. FlushLines keeps the count bounded.
    // Undo would take back program output along with typing, and the history
    // of millions of appended lines would cost memory.
    setUndoRedoEnabled(false);
    // A drop is an edit at the mouse position, which may lie in the earlier
    // output; moving text within the console would cut it from there.
    setAcceptDrops(false);
    // Tab moves the focus on, as in the other panes; no number or line needs a
    // tab character.
    setTabChangesFocus(true);

    connect(this, &QPlainTextEdit::textChanged, this, &TConsole::OnTextChanged);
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
    return HasLines || !document()->isEmpty() ? document()->blockCount() : 0;
}

void TConsole::FlushLines() {
    const int count = static_cast<int>(Pending.Count());
    if (count == 0) {
        return;
    }
    QTextDocument* doc = document();
    const bool reading = Reading != TRead::None;
    const int shown = DocumentLines();
    // Lines are written behind a pending read's input, which must stay in the
    // document, so then all of them go in; otherwise only a window's worth.
    const int written = reading ? count : std::min(count, kShownLines);
    const int older = count - written;
    // How many lines leave the document's top for Earlier: all of them when
    // pending lines go to Earlier too, as those are newer. Otherwise enough to
    // bring the document back to its window, but a window's worth per flush
    // at most (it grew beyond because the user brought earlier lines in), and
    // at least the oldest lines that must go and Earlier alone cannot give.
    int surplus = std::max(0, static_cast<int>(Earlier.size()) + shown + count - kMaxLines);
    int moved = shown;
    if (older == 0) {
        moved = std::max(std::min(shown + count - kShownLines, kShownLines),
                         surplus - static_cast<int>(Earlier.size()));
        moved = std::clamp(moved, 0, shown);
        if (reading) {
            // The input start may lie beyond the end when the console was
            // cleared during the read. Until the read is over, the console
            // may hold more than kMaxLines.
            moved =
                std::min(moved, doc->findBlock(std::min(InputStart, EndPosition())).blockNumber());
        }
    }

    // The oldest lines go first: from Earlier, then from those on their way.
    const auto dropped = std::min(static_cast<std::size_t>(surplus), Earlier.size());
    Earlier.erase(Earlier.begin(), Earlier.begin() + static_cast<std::ptrdiff_t>(dropped));
    surplus -= static_cast<int>(dropped);
    if (moved > 0) {
        QTextBlock block = doc->firstBlock();
        for (int i = 0; i < moved; ++i, block = block.next()) {
            if (surplus > 0) {
                --surplus;
            } else {
                Earlier.push_back(block.text());
            }
        }
        if (moved == shown) {
            clear();
        } else {
            // block is the first line that stays.
            const int removed = block.position();
            // Before the edit: the caret check on textChanged compares the
            // moved caret with it.
            InputStart = std::max(0, InputStart - removed);
            QTextCursor top(doc);
            top.setPosition(removed, QTextCursor::KeepAnchor);
            top.removeSelectedText();
        }
    }

    // Like appendPlainText: the first line goes on a line of its own, also
    // when the last line holds typed input without a line break.
    QString text;
    if (moved < shown) {
        text += u'\n';
    }
    int index = 0;
    Pending.ForEach([&](const std::string& line) {
        if (index < older) {
            if (surplus > 0) {
                --surplus;
            } else {
                Earlier.push_back(FromCp1252(line));
            }
        } else {
            if (index > older) {
                text += u'\n';
            }
            text += FromCp1252(line);
        }
        ++index;
    });
    // One insertion lets the document and its layout catch up once, however
    // many lines arrived.
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    HasLines = true;
    Pending.Clear();
    setTextCursor(end);
}

void TConsole::ClearLines() {
    ClearedAt = Pending.Total();
    Pending.Release();
    std::deque<QString>().swap(Earlier);
    clear();
    HasLines = false;
}

void TConsole::RemoveLinesSince(std::uint64_t mark) {
    FlushLines();
    const std::uint64_t from = std::max(mark, ClearedAt);
    if (Written() <= from) {
        return;
    }
    std::uint64_t remove = Written() - from;
    Pending.SetTotal(from);
    const int shown = DocumentLines();
    const int fromDocument = static_cast<int>(std::min<std::uint64_t>(remove, shown));
    if (fromDocument == shown) {
        clear();
        HasLines = false;
    } else if (fromDocument > 0) {
        // From the line break before the first line that goes to the end.
        QTextCursor cut(document());
        cut.setPosition(document()->findBlockByNumber(shown - fromDocument).position() - 1);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    remove -= static_cast<std::uint64_t>(fromDocument);
    while (remove > 0 && !Earlier.empty()) {
        Earlier.pop_back();
        --remove;
    }
    if (DocumentLines() == 0 && !Earlier.empty()) {
        ShowEarlier(std::min(Earlier.size(), static_cast<std::size_t>(kShownLines)));
    }
    InputStart = std::min(InputStart, EndPosition());
    moveCursor(QTextCursor::End);
}

QString TConsole::AllText() const {
    QString all;
    for (const QString& line : Earlier) {
        all += line;
        all += u'\n';
    }
    if (DocumentLines() == 0) {
        all.chop(1);
        return all;
    }
    // Block by block, as lines leave the document for Earlier; toPlainText
    // would turn no-break spaces into blanks.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock()) {
            all += u'\n';
        }
        all += block.text();
    }
    return all;
}

int TConsole::LineCount() const {
    return static_cast<int>(Earlier.size()) + DocumentLines();
}

void TConsole::selectAll() {
    ShowEarlier(Earlier.size());
    QPlainTextEdit::selectAll();
}

void TConsole::OnScrolled() {
    if (Earlier.empty() || ShowEarlierQueued) {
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

void TConsole::ShowEarlier(std::size_t count) {
    count = std::min(count, Earlier.size());
    if (count == 0) {
        return;
    }
    const auto first = Earlier.end() - static_cast<std::ptrdiff_t>(count);
    QString text;
    for (auto line = first; line != Earlier.end(); ++line) {
        text += *line;
        text += u'\n';
    }
    Earlier.erase(first, Earlier.end());
    const bool hadLines = DocumentLines() > 0;
    if (!hadLines) {
        text.chop(1);
    }

    QScrollBar* bar = verticalScrollBar();
    const QTextBlock top = firstVisibleBlock();
    const int topNumber = top.blockNumber();
    const int wrappedLines = bar->value() - top.firstLineNumber();
    // Before the edit, as in FlushLines. The caret and the selection are
    // cursors of the document, which moves them along by itself.
    InputStart += static_cast<std::int32_t>(text.size());
    QTextCursor start(document());
    start.insertText(text);
    HasLines = true;
    if (hadLines) {
        const QTextBlock same = document()->findBlockByNumber(topNumber + static_cast<int>(count));
        bar->setValue(same.firstLineNumber() + wrappedLines);
    }
}

} // namespace quarnel
