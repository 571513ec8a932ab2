// The code editor's keys: the window's keys left to it, text Windows-1252
// cannot hold refused, and word moves over blank-separated words.

#include "editor/code_editor.h"

#include "common/dropped_file.h"
#include "common/qt_text.h"
#include "editor/quarnel_highlighter.h"
#include "line_text.h"
#include "text1252.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "editor/scintilla_call.h"

#include <QDragEnterEvent>
#include <QUrl>

namespace quarnel {

using editor_detail::Sci;

namespace {

// Only blanks and control characters separate words. Every other
// Windows-1252 character has a code of 33 or more, and in UTF-8 each byte of
// a character beyond ASCII is 0x80 or more, so one byte decides.
bool IsWordByte(char c) {
    return static_cast<unsigned char>(c) > 32;
}

// The text a key would type, if it types anything at all.
bool TypesText(const QKeyEvent* e) {
    return !e->text().isEmpty() && e->text().at(0).isPrint();
}

int KeyCode(const QKeyEvent* e) {
    return QKeyCombination(e->modifiers() & ~Qt::KeypadModifier, Qt::Key(e->key())).toCombined();
}

} // namespace

// --- Keys ---------------------------------------------------------------------

bool TCodeEditor::RefusesUnsavable(const QString& text) const {
    const QString reason = RefusalFor(text);
    if (reason.isEmpty()) {
        return false;
    }
    // Refused with a beep rather than changed, and the user learns which
    // character it was: a program pasted from a PDF often hides one.
    QApplication::beep();
    emit const_cast<TCodeEditor*>(this)->textRefused(reason);
    return true;
}

bool TCodeEditor::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // A key that types nothing and that the editor has no command for
        // belongs to the window's shortcuts (F9, Ctrl+S, ...).
        auto* key = static_cast<QKeyEvent*>(e);
        if (!TypesText(key) && !standardCommands()->boundTo(KeyCode(key))) {
            e->ignore();
            return true;
        }
    }
    return QsciScintilla::event(e);
}

bool TCodeEditor::focusNextPrevChild(bool next) {
    // Scintilla keeps Tab for itself while the text is writable; here Tab
    // moves on to the next control, as in a dialog.
    return QWidget::focusNextPrevChild(next);
}

void TCodeEditor::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        // Reaches here only when no other control can take the focus.
        e->ignore();
        return;
    }
    if (RefusesUnsavable(e->text())) {
        e->accept();
        return;
    }
    const QsciCommand* command = standardCommands()->boundTo(KeyCode(e));
    if (command && command->command() == QsciCommand::Paste && !isReadOnly()) {
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        // Checked here too, so a refused paste does not remove the selection.
        if (clipboard && RefusesUnsavable(clipboard->text())) {
            e->accept();
            return;
        }
    }
    if (!command || !MoveOurWay(command->command())) {
        QsciScintilla::keyPressEvent(e);
    } else {
        e->accept();
    }
    CheckStatus();
}

void TCodeEditor::inputMethodEvent(QInputMethodEvent* e) {
    if (RefusesUnsavable(e->commitString())) {
        QInputMethodEvent withoutCommit(e->preeditString(), e->attributes());
        QsciScintilla::inputMethodEvent(&withoutCommit);
        e->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(e);
}

void TCodeEditor::paste() {
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (!isReadOnly() && clipboard && RefusesUnsavable(clipboard->text())) {
        return;
    }
    QsciScintilla::paste();
}

void TCodeEditor::dragEnterEvent(QDragEnterEvent* e) {
    // A dragged file is for the window to open, not a name to insert.
    if (!DroppedFile(e->mimeData()).isEmpty()) {
        e->ignore();
        return;
    }
    QsciScintilla::dragEnterEvent(e);
}

QByteArray TCodeEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    // Every way in (paste, drop, the X11 selection) passes here.
    if (source && RefusesUnsavable(source->text())) {
        rectangular = false;
        return QByteArray();
    }
    return QsciScintilla::fromMimeData(source, rectangular);
}

// --- Words --------------------------------------------------------------------
//
// Scintilla decides for itself which characters beyond ASCII belong to a word
// ("€" and "§" do not, a non-breaking space separates). Word-wise movement and
// double-click selection are therefore done here, on bytes.

long TCodeEditor::WordBoundary(long pos, bool forward) const {
    const auto at = [this](long p) { return static_cast<char>(Sci(this, SCI_GETCHARAT, p)); };
    const long line = Sci(this, SCI_LINEFROMPOSITION, pos);
    const long lineStart = Sci(this, SCI_POSITIONFROMLINE, line);
    const long lineEnd = Sci(this, SCI_GETLINEENDPOSITION, line);
    if (forward) {
        if (pos >= lineEnd) {
            if (line + 1 >= Sci(this, SCI_GETLINECOUNT)) {
                return lineEnd;
            }
            pos = Sci(this, SCI_POSITIONFROMLINE, line + 1);
            const long nextEnd = Sci(this, SCI_GETLINEENDPOSITION, line + 1);
            while (pos < nextEnd && !IsWordByte(at(pos))) {
                ++pos;
            }
            return pos;
        }
        const bool word = IsWordByte(at(pos));
        while (pos < lineEnd && IsWordByte(at(pos)) == word) {
            ++pos;
        }
        while (pos < lineEnd && !IsWordByte(at(pos))) {
            ++pos;
        }
        return pos;
    }
    if (pos <= lineStart) {
        return line > 0 ? Sci(this, SCI_GETLINEENDPOSITION, line - 1) : 0;
    }
    pos = std::min(pos, lineEnd);
    while (pos > lineStart && !IsWordByte(at(pos - 1))) {
        --pos;
    }
    while (pos > lineStart && IsWordByte(at(pos - 1))) {
        --pos;
    }
    return pos;
}

bool TCodeEditor::MoveOurWay(int command) {
    const long caret = Sci(this, SCI_GETCURRENTPOS);
    const long anchor = Sci(this, SCI_GETANCHOR);
    switch (command) {
    case QsciCommand::WordLeft:
    case QsciCommand::WordRight:
        Sci(this, SCI_GOTOPOS, WordBoundary(caret, command == QsciCommand::WordRight));
        break;
    case QsciCommand::WordLeftExtend:
    case QsciCommand::WordRightExtend:
        Sci(this, SCI_SETSEL, anchor, WordBoundary(caret, command == QsciCommand::WordRightExtend));
        break;
    case QsciCommand::DeleteWordLeft:
    case QsciCommand::DeleteWordRight: {
        if (isReadOnly() || caret != anchor) {
            return false;
        }
        const long other = WordBoundary(caret, command == QsciCommand::DeleteWordRight);
        Sci(this, SCI_DELETERANGE, std::min(caret, other), std::abs(other - caret));
        break;
    }
    case QsciCommand::LineEnd:
        Sci(this, SCI_GOTOPOS, EnhancedLineEnd(caret));
        break;
    case QsciCommand::LineEndExtend:
        Sci(this, SCI_SETSEL, anchor, EnhancedLineEnd(caret));
        break;
    default:
        return false;
    }
    Sci(this, SCI_CHOOSECARETX);
    return true;
}

long TCodeEditor::EnhancedLineEnd(long caret) const {
    // End stops behind the last character that is not blank first; from
    // there, or where there is no such stop, it goes to the line's end.
    const long line = Sci(this, SCI_LINEFROMPOSITION, caret);
    const long start = Sci(this, SCI_POSITIONFROMLINE, line);
    const long end = Sci(this, SCI_GETLINEENDPOSITION, line);
    long lastText = end;
    while (lastText > start &&
           !IsWordByte(static_cast<char>(Sci(this, SCI_GETCHARAT, lastText - 1)))) {
        --lastText;
    }
    return caret == lastText || lastText == start ? end : lastText;
}

void TCodeEditor::mouseDoubleClickEvent(QMouseEvent* e) {
    QsciScintilla::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = e->position().toPoint();
    const long pos = Sci(this, SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    if (pos < 0) {
        return;
    }
    const auto byteAt = [this](long p) { return static_cast<char>(Sci(this, SCI_GETCHARAT, p)); };
    const long line = Sci(this, SCI_LINEFROMPOSITION, pos);
    const long lineStart = Sci(this, SCI_POSITIONFROMLINE, line);
    const long lineEnd = Sci(this, SCI_GETLINEENDPOSITION, line);
    const bool onWord = (pos < lineEnd && IsWordByte(byteAt(pos))) ||
                        (pos > lineStart && IsWordByte(byteAt(pos - 1)));
    if (!onWord) {
        return;
    }
    long from = pos;
    long to = pos;
    while (from > lineStart && IsWordByte(byteAt(from - 1))) {
        --from;
    }
    while (to < lineEnd && IsWordByte(byteAt(to))) {
        ++to;
    }
    Sci(this, SCI_SETSEL, from, to);
    CheckStatus();
}

} // namespace quarnel
