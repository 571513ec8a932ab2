// The console's input side: the wait for a number or a text, and the rules
// that keep everything before the input start as it was written.

#include "console/console.h"

#include "common/dropped_file.h"
#include "common/qt_text.h"
#include "number_syntax.h"
#include "text1252.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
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
#include <QUrl>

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

std::int32_t TConsole::ReadNumber() {
    const std::optional<std::string> typed = Read(TRead::Number);
    return typed ? ParseNumber(*typed).value_or(0) : 0;
}

std::string TConsole::ReadText() {
    return Read(TRead::Text).value_or(std::string());
}

void TConsole::CancelInput() {
    EndWait();
}

void TConsole::EndWait() {
    if (Wait) {
        Wait->quit();
    }
}

void TConsole::BeginNumberInput() {
    if (!Wait) {
        StartInput(TRead::Number);
    }
}

std::int32_t TConsole::EndNumberInput() {
    if (Wait || Reading == TRead::None) {
        return 0;
    }
    return ParseNumber(FinishInput()).value_or(0);
}

void TConsole::StartInput(TRead read) {
    FlushLines();
    FInputStart = textCursor().selectionStart();
    InputDone = false;
    SetEditable(true);
    Reading = read;
}

std::string TConsole::FinishInput() {
    SetEditable(false);
    Reading = TRead::None;
    KeepTypedLines();
    return InputText();
}

std::optional<std::string> TConsole::Read(TRead read) {
    if (Wait || Reading != TRead::None) {
        // Only one read can own the input; a second one has nothing to wait for.
        return std::string();
    }
    StartInput(read);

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
    return FinishInput();
}

std::string TConsole::InputText() const {
    const int end = EndPosition();
    if (FInputStart >= end) {
        return {};
    }
    QTextCursor cursor(document());
    cursor.setPosition(FInputStart);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QString typed = cursor.selectedText();
    typed.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return Trim(TypedBytes(std::move(typed)));
}

std::string TConsole::TypedBytes(QString typed) {
    // Typing and pasting refuse what Windows-1252 cannot hold; anything that
    // still gets in shows up as "?" instead of vanishing.
    qsizetype bad = 0;
    std::optional<std::string> bytes;
    while (!(bytes = ToCp1252(typed, &bad))) {
        typed[bad] = u'?';
    }
    return std::move(*bytes);
}

void TConsole::KeepCaretInInput() {
    if (Reading == TRead::None) {
        return;
    }
    QTextCursor cursor = textCursor();
    if (cursor.selectionStart() >= FInputStart) {
        return;
    }
    // The input start stays put when the console is cleared during a read, so it
    // may lie beyond the end.
    cursor.setPosition(std::min(FInputStart, EndPosition()));
    setTextCursor(cursor);
}

void TConsole::SetEditable(bool editable) {
    setReadOnly(!editable);
    if (!editable) {
        // Read-only, the output can still be selected and copied by keyboard.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    // A blinking caret would invite typing where nothing can be typed.
    setCursorWidth(editable ? 1 : 0);
    emit editableChanged();
}

bool TConsole::CharacterAccepted(QChar c, int s) const {
    if (Reading != TRead::Number) {
        return true;
    }
    // Backspace at or before the input start never gets this far.
    if ((c >= u'0' && c <= u'9') || c == u'\b') {
        return true;
    }
    if (c == u'-') {
        return s <= FInputStart;
    }
    // Before the input start anything goes: the caret is moved to the input
    // start before the character lands.
    return s < FInputStart;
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
        return cursor.selectionStart() <= FInputStart;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (!cursor.hasSelection()) {
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        }
        return cursor.selectionStart() < FInputStart;
    }
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        return document()->findBlock(cursor.selectionStart()).position() < FInputStart;
    }
    return false;
}

int TConsole::EndPosition() const {
    return document()->characterCount() - 1;
}

void TConsole::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        ShowEarlier(EarlierLines());
    }
    // Keys move the view, also Up and Ctrl+Home when they cannot.
    OnScrolled();
    const int s = textCursor().selectionStart();
    if (event->key() == Qt::Key_Backspace && s <= FInputStart) {
        event->accept();
        return;
    }
    if (!IsCharacterInput(event)) {
        // A key going down: the caret comes back into the input first, then
        // the control moves it, so Left at the input start leaves it before.
        KeepCaretInInput();
        if (Reading != TRead::None && DeletesBeforeInput(event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A character: judged by where the caret stood when it was typed, then the
    // caret comes back into the input, where the control inserts it.
    bool accepted = true;
    bool entered = false;
    if (Reading != TRead::None) {
        if (IsEnter(event)) {
            InputDone = true;
            entered = !Wait;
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
    if (entered) {
        emit inputEntered(); // the line break is in, as after a waiting read
    }
}

void TConsole::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (Reading != TRead::None && !commit.isEmpty()) {
        const int s = textCursor().selectionStart();
        const bool accepted =
            TextAccepted(commit, s) && s + event->replacementStart() >= FInputStart;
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
    if (Reading != TRead::None && event->button() == Qt::LeftButton) {
        const QTextCursor cursor = textCursor();
        const int at = cursorForPosition(event->position().toPoint()).position();
        if (cursor.hasSelection() && cursor.selectionStart() < FInputStart &&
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
    if (Reading != TRead::None && textCursor().selectionStart() < FInputStart) {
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

void TConsole::dragEnterEvent(QDragEnterEvent* event) {
    // A dragged file is for the window to open.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TConsole::insertFromMimeData(const QMimeData* source) {
    // Paste, by shortcut, menu or middle button, lands at the caret.
    if (Reading != TRead::None && (textCursor().selectionStart() < FInputStart ||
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
