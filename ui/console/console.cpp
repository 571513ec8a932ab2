#include "console/console.h"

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
namespace {

bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Qt delivers a key and the character it types in one event, where the rules
// of this console speak of a key going down and then a character arriving.
// A press counts as character input when the text control would insert
// something for it: Enter, a plain Backspace, or text that passes the same test
// the control applies (Ctrl combinations are shortcuts, not text). Every other
// press (arrows, Delete, shortcuts) is a key going down only.
bool IsCharacterInput(const QKeyEvent* event) {
    if (IsEnter(event)) {
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        return !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return c.isPrint() || c == u'\t' || c.category() == QChar::Other_PrivateUse ||
           c.isHighSurrogate();
}

} // namespace

void TConsole::TPendingLines::Add(std::string_view text) {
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

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor(192, 192, 192));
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

std::int32_t TConsole::ReadNumber() {
    const std::optional<std::string> typed = Read(kNumberRead);
    return typed ? ParseNumber(*typed).value_or(0) : 0;
}

std::string TConsole::ReadText() {
    return Read(kTextRead).value_or(std::string());
}

void TConsole::CancelInput() {
    EndWait();
}

void TConsole::EndWait() {
    if (Wait) {
        Wait->quit();
    }
}

std::optional<std::string> TConsole::Read(std::uint8_t mode) {
    if (Wait) {
        // Only one read can own the input; a second one has nothing to wait for.
        return std::string();
    }
    FlushLines();
    InputStart = textCursor().selectionStart();
    InputDone = false;
    SetEditable(true);
    InputMode = mode;

    // A nested loop keeps every window message flowing. Enter and
    // CancelInput() quit it; QCoreApplication::exit() quits it too, and while
    // the application is quitting a new one returns at once.
    QEventLoop loop;
    Wait = &loop;
    const QPointer<TConsole> alive(this);
    WatchedWindow = window();
    WatchedWindow->installEventFilter(this);
    loop.exec();
    if (!alive) {
        return std::nullopt;
    }
    Wait = nullptr;
    if (WatchedWindow) {
        WatchedWindow->removeEventFilter(this);
    }
    WatchedWindow = nullptr;

    SetEditable(false);
    InputMode = kNoRead;
    return InputText();
}

std::string TConsole::InputText() const {
    const int end = EndPosition();
    if (InputStart >= end) {
        return {};
    }
    QTextCursor cursor(document());
    cursor.setPosition(InputStart);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString typed = cursor.selectedText();
    typed.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    // Typing and pasting refuse what Windows-1252 cannot hold; anything that
    // still gets in shows up as "?" instead of vanishing.
    qsizetype bad = 0;
    std::optional<std::string> bytes;
    while (!(bytes = ToCp1252(typed, &bad))) {
        typed[bad] = u'?';
    }
    return Trim(*bytes);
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
    const bool reading = InputMode != kNoRead;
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
    Pending.Release();
    std::deque<QString>().swap(Earlier);
    clear();
    HasLines = false;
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

void TConsole::OnTextChanged() {
    if (document()->isEmpty()) {
        HasLines = false;
    }
    KeepCaretInInput();
}

void TConsole::KeepCaretInInput() {
    if (InputMode == kNoRead) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() >= InputStart) {
        return;
    }
    // InputStart stays put when the console is cleared during a read, so it
    // may lie beyond the end.
    cursor.setPosition(std::min(InputStart, EndPosition()));
    setTextCursor(cursor);
}

void TConsole::SetEditable(bool editable) {
    setReadOnly(!editable);
    if (!editable) {
        // Read-only, the output can still be selected and copied by keyboard.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

bool TConsole::CharacterAccepted(QChar c, int s) const {
    if (InputMode != kNumberRead) {
        return true;
    }
    // Backspace at or before the input start never gets this far.
    if ((c >= u'0' && c <= u'9') || c == u'\b') {
        return true;
    }
    if (c == u'-') {
        return s <= InputStart;
    }
    // Before the input start anything goes: the caret is moved to the input
    // start before the character lands.
    return s < InputStart;
}

bool TConsole::TextAccepted(const QString& text, int s) const {
    if (!ToCp1252(text)) {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [this, s](QChar c) { return CharacterAccepted(c, s); });
}

bool TConsole::DeletesBeforeInput(const QKeyEvent* event) const {
    // Forward deletions are harmless once the caret stands in the input.
    QTextCursor cursor = textCursor();
    if (event->matches(QKeySequence::Backspace)) {
        return cursor.selectionStart() <= InputStart;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!cursor.hasSelection()) {
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        }
        return cursor.selectionStart() < InputStart;
    }
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        return document()->findBlock(cursor.selectionStart()).position() < InputStart;
    }
    return false;
}

int TConsole::EndPosition() const {
    return document()->characterCount() - 1;
}

void TConsole::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        ShowEarlier(Earlier.size());
    }
    // Keys move the view, also Up and Ctrl+Home when they cannot.
    OnScrolled();
    const int s = textCursor().selectionStart();
    if (event->key() == Qt::Key_Backspace && s <= InputStart) {
        event->accept();
        return;
    }
    if (!IsCharacterInput(event)) {
        // A key going down: the caret comes back into the input first, then
        // the control moves it, so Left at the input start leaves it before.
        KeepCaretInInput();
        if (InputMode != kNoRead && DeletesBeforeInput(event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A character: judged by where the caret stood when it was typed, then the
    // caret comes back into the input, where the control inserts it.
    bool accepted = true;
    if (InputMode != kNoRead) {
        if (IsEnter(event)) {
            InputDone = true;
            EndWait();
            accepted = CharacterAccepted(u'\r', s);
        } else if (event->key() == Qt::Key_Backspace) {
            accepted = CharacterAccepted(u'\b', s);
        } else {
            accepted = TextAccepted(event->text(), s);
        }
    }
    KeepCaretInInput();
    if (accepted) {
        QPlainTextEdit::keyPressEvent(event);
    } else {
        event->accept();
    }
}

void TConsole::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (InputMode != kNoRead && !commit.isEmpty()) {
        const int s = textCursor().selectionStart();
        const bool accepted =
            TextAccepted(commit, s) && s + event->replacementStart() >= InputStart;
        KeepCaretInInput();
        if (!accepted) {
            // Keep the composition going, without its result.
            QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
            QPlainTextEdit::inputMethodEvent(&withoutCommit);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TConsole::wheelEvent(QWheelEvent* event) {
    QPlainTextEdit::wheelEvent(event);
    // Also a turn that the top stops.
    OnScrolled();
}

void TConsole::mousePressEvent(QMouseEvent* event) {
    // Pressing on a selection may start dragging it away, which would cut it
    // from the console; a selection reaching into the earlier output is
    // collapsed first.
    if (InputMode != kNoRead && event->button() == Qt::LeftButton) {
        const QTextCursor cursor = textCursor();
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (cursor.hasSelection() && cursor.selectionStart() < InputStart &&
            at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
            KeepCaretInInput();
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TConsole::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    KeepCaretInInput();
}

void TConsole::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == u"select-all") {
            // The menu's own entry selects only what the document holds.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TConsole::selectAll);
        }
    }
    if (InputMode != kNoRead && textCursor().selectionStart() < InputStart) {
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name == u"edit-cut" || name == u"edit-paste" || name == u"edit-delete") {
                action->setEnabled(false);
            }
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TConsole::insertFromMimeData(const QMimeData* source) {
    // Paste, by shortcut, menu or middle button, lands at the caret.
    if (InputMode != kNoRead && (textCursor().selectionStart() < InputStart ||
                                 (source->hasText() && !ToCp1252(source->text())))) {
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

bool TConsole::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window hides it; being minimised does not count.
    if (watched == WatchedWindow && event->type() == QEvent::Hide && !event->spontaneous()) {
        EndWait();
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

} // namespace quarnel
