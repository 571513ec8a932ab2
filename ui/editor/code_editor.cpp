#include "editor/code_editor.h"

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

namespace quarnel {
namespace {

// One Scintilla call with plain integer arguments, so no overload of
// SendScintilla is picked by accident.
long Sci(const QsciScintillaBase* editor, unsigned int message, unsigned long wParam = 0,
         long lParam = 0) {
    return editor->SendScintilla(message, wParam, lParam);
}

QFont FixedFont(int points) {
    QFont font(QStringLiteral("Courier New"), points);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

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

// Text the document could not save: refused with a beep rather than changed.
bool Refuses(const QString& text) {
    if (text.isEmpty() || ToCp1252(text)) {
        return false;
    }
    QApplication::beep();
    return true;
}

// QScintilla tells assistive tools about every caret move with a character
// offset that it counts from the start of the text, so each key costs time in
// proportion to the caret's position. It does so only for an editor that has
// its accessible interface, and Qt creates a widget's interface as soon as the
// widget is shown, whether a screen reader listens or not. Until an assistive
// tool switches accessibility on, the editor therefore gets a plain interface;
// once one does, the plain ones are dropped and the tool gets QScintilla's
// full text interface. (Inserted and removed text is reported the same way
// but unconditionally; that half of the cost cannot be avoided from here.)
class TPlainEditorAccessible : public QAccessibleWidget {
public:
    explicit TPlainEditorAccessible(QWidget* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText) {}
};

class TLazyAccessibility : public QAccessible::ActivationObserver {
public:
    static void Install() { static TLazyAccessibility instance; }

    void accessibilityActiveChanged(bool active) override {
        Listening = active;
        if (!active) {
            return;
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            if (!qobject_cast<TCodeEditor*>(widget)) {
                continue;
            }
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
            if (dynamic_cast<TPlainEditorAccessible*>(iface)) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
            }
        }
    }

private:
    // Reported by the platform's accessibility bridge when a tool connects.
    static inline bool Listening = false;

    TLazyAccessibility() {
        // Asked before QScintilla's factory, which was installed earlier.
        QAccessible::installFactory(&Plain);
        QAccessible::installActivationObserver(this);
    }

    static QAccessibleInterface* Plain(const QString&, QObject* object) {
        auto* editor = qobject_cast<TCodeEditor*>(object);
        if (!editor || Listening || QAccessible::isActive()) {
            return nullptr;
        }
        return new TPlainEditorAccessible(editor);
    }
};

} // namespace

TCodeEditor::TCodeEditor(QWidget* parent) : QsciScintilla(parent) {
    TLazyAccessibility::Install();
    setObjectName(QStringLiteral("Editor"));
    setAccessibleName(QStringLiteral("Quelltext"));
    setUtf8(true);
    setFont(FixedFont(10));
    setEolMode(QsciScintilla::EolWindows);

    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(255, 255, 225));
    // The line with the caret stays marked while the error list or the
    // console has the focus, so a jump to an error line remains visible.
    SendScintilla(SCI_SETCARETLINEVISIBLEALWAYS, 1);

    setTabWidth(8);
    setIndentationsUseTabs(false);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setAutoIndent(true);
    setEdgeMode(QsciScintilla::EdgeLine);
    setEdgeColumn(80);
    setOverwriteMode(false);
    SendScintilla(SCI_SETENDATLASTLINE, 0);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);

    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setMarginType(0, QsciScintilla::TextMarginRightJustified);

    QuarnelHighlighter = new TQuarnelHighlighter(this);
    setLexer(QuarnelHighlighter);

    connect(this, &QsciScintilla::linesChanged, this, [this] {
        FitGutter();
        NumberVisibleLines();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        NumberVisibleLines();
        CheckStatus();
    });
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, [this] {
        GutterDigits = 0;
        FitGutter();
    });
    connect(this, &QsciScintilla::selectionChanged, this, &TCodeEditor::CheckStatus);
    connect(this, &QsciScintilla::modificationChanged, this, &TCodeEditor::CheckStatus);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &TCodeEditor::CheckStatus);
    LastStatus = CurrentStatus();
    NumberVisibleLines();
}

void TCodeEditor::setLexer(QsciLexer* lexer) {
    if (auto* highlighter = qobject_cast<TQuarnelHighlighter*>(lexer)) {
        highlighter->SetBaseFont(FixedFont(10), palette().color(QPalette::Text),
                                 palette().color(QPalette::Base));
    }
    QsciScintilla::setLexer(lexer);
    // A lexer brings its own styles; the gutter keeps ours.
    ApplyGutterStyle();
}

QString TCodeEditor::FullText() const {
    // text() stops at the first NUL byte; the document's own buffer does not.
    auto* self = const_cast<TCodeEditor*>(this);
    const auto length = static_cast<qsizetype>(self->SendScintilla(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    return data ? QString::fromUtf8(data, length) : QString();
}

TTextLineList TCodeEditor::Lines() const {
    QString text = FullText();
    std::optional<std::string> bytes = ToCp1252(text);
    if (!bytes) {
        for (QChar& c : text) {
            if (!ToCp1252(QString(c))) {
                c = QLatin1Char('?');
            }
        }
        bytes = ToCp1252(text);
    }
    TTextLineList lines;
    SplitLines(*bytes, lines);
    return lines;
}

void TCodeEditor::SetLines(const TTextLineList& lines) {
    // Straight to Scintilla's UTF-8, without a QString in between: a long
    // program loads in less than half the time. Like setText(), this starts
    // a fresh undo history.
    const std::string utf8 = Cp1252ToUtf8(JoinLines(lines, TLineBreak::CRLF));
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    // With its length, so that NUL bytes in a file load as characters.
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setReadOnly(readOnly);
}

void TCodeEditor::ReleaseKeys(const QList<QKeySequence>& keys) {
    for (const QKeySequence& sequence : keys) {
        if (sequence.isEmpty()) {
            continue;
        }
        const int key = sequence[0].toCombined();
        if (QsciCommand* command = standardCommands()->boundTo(key)) {
            if (command->key() == key) {
                command->setKey(0);
            } else {
                command->setAlternateKey(0);
            }
        }
    }
}

void TCodeEditor::CaretLineColumn(int* line, int* column) const {
    const long caret = Sci(this, SCI_GETCURRENTPOS);
    const long selection = Sci(this, SCI_GETMAINSELECTION);
    *line = static_cast<int>(Sci(this, SCI_LINEFROMPOSITION, caret));
    *column = static_cast<int>(Sci(this, SCI_GETCOLUMN, caret) +
                               Sci(this, SCI_GETSELECTIONNCARETVIRTUALSPACE, selection));
}

// --- Gutter -----------------------------------------------------------------
//
// Scintilla numbers its lines from 1, the workbench from 0, so the gutter is a
// right-aligned text margin. Only the lines on screen get their number, and
// only when it is missing or stale: after an insertion the lines below carry
// their old numbers until they are scrolled into view. Numbering every line
// on each change would make typing in a long program crawl.

void TCodeEditor::ApplyGutterStyle() {
    const QColor window = palette().color(QPalette::Base);
    const QColor button = palette().color(QPalette::Button);
    // The gradient is multiplied onto a white gutter after Scintilla has
    // drawn it, which only keeps dark numbers readable on light colours.
    GutterGradient = window.lightness() >= 160 && button.lightness() >= 160;
    const QColor flat = GutterGradient ? QColor(Qt::white)
                                       : QColor((window.red() + button.red()) / 2,
                                                (window.green() + button.green()) / 2,
                                                (window.blue() + button.blue()) / 2);
    setMarginsFont(FixedFont(8));
    setMarginsForegroundColor(palette().color(QPalette::Text));
    setMarginsBackgroundColor(flat);
    GutterDigits = 0;
    FitGutter();
    viewport()->update();
}

void TCodeEditor::FitGutter() {
    const long lastLine = std::max(0L, Sci(this, SCI_GETLINECOUNT) - 1);
    int digits = 1;
    for (long rest = lastLine; rest >= 10; rest /= 10) {
        ++digits;
    }
    digits = std::max(digits, 4);
    if (digits == GutterDigits) {
        return;
    }
    GutterDigits = digits;
    const QByteArray widest(digits, '9');
    const long textWidth =
        SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), widest.constData());
    // Scintilla keeps 3 pixels on the right of right-aligned margin text.
    setMarginWidth(0, static_cast<int>(std::max(30L, textWidth + 6)));
}

void TCodeEditor::NumberVisibleLines() {
    const long lineCount = Sci(this, SCI_GETLINECOUNT);
    const long first = Sci(this, SCI_DOCLINEFROMVISIBLE, Sci(this, SCI_GETFIRSTVISIBLELINE));
    const long last = std::min(lineCount, first + Sci(this, SCI_LINESONSCREEN) + 1);
    char wanted[24];
    char shown[24];
    for (long line = first; line < last; ++line) {
        const auto [end, error] = std::to_chars(wanted, wanted + sizeof wanted - 1, line);
        *end = '\0';
        const auto length = static_cast<std::size_t>(end - wanted);
        const long shownLength =
            SendScintilla(SCI_MARGINGETTEXT, line, static_cast<void*>(nullptr));
        if (shownLength == static_cast<long>(length)) {
            SendScintilla(SCI_MARGINGETTEXT, line, static_cast<void*>(shown));
            if (std::memcmp(shown, wanted, length) == 0) {
                continue;
            }
        }
        SendScintilla(SCI_MARGINSETTEXT, static_cast<uintptr_t>(line),
                      static_cast<const char*>(wanted));
        Sci(this, SCI_MARGINSETSTYLE, line, STYLE_LINENUMBER);
    }
}

void TCodeEditor::PaintGutterGradient(const QRegion& region) {
    if (!GutterGradient) {
        return;
    }
    const QRect gutter(0, 0, static_cast<int>(Sci(this, SCI_GETMARGINWIDTHN, 0)),
                       viewport()->height());
    const QRegion area = region.intersected(gutter);
    if (area.isEmpty()) {
        return;
    }
    QLinearGradient gradient(gutter.topLeft(), gutter.topRight());
    gradient.setColorAt(0, palette().color(QPalette::Base));
    gradient.setColorAt(1, palette().color(QPalette::Button));
    QPainter painter(viewport());
    painter.setClipRegion(area);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(gutter, gradient);
}

void TCodeEditor::paintEvent(QPaintEvent* e) {
    // Catches what the signals could not: a program set before the first
    // show, when the editor did not yet know how many lines it shows.
    NumberVisibleLines();
    QsciScintilla::paintEvent(e);
    PaintGutterGradient(e->region());
}

void TCodeEditor::changeEvent(QEvent* e) {
    QsciScintilla::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        setLexer(lexer());
    }
}

void TCodeEditor::resizeEvent(QResizeEvent* e) {
    QsciScintilla::resizeEvent(e);
    NumberVisibleLines();
}

// --- Status -------------------------------------------------------------------
//
// Scintilla reports most of its state only when it paints, and repeats
// itself. The main window marks an error line red until the next status
// change, so only a real change may be reported, and at once.

TCodeEditor::TStatus TCodeEditor::CurrentStatus() const {
    const long selection = Sci(this, SCI_GETMAINSELECTION);
    return {Sci(this, SCI_GETCURRENTPOS),
            Sci(this, SCI_GETANCHOR),
            Sci(this, SCI_GETSELECTIONNCARETVIRTUALSPACE, selection),
            Sci(this, SCI_GETSELECTIONNANCHORVIRTUALSPACE, selection),
            Sci(this, SCI_GETFIRSTVISIBLELINE),
            Sci(this, SCI_GETXOFFSET),
            isModified(),
            overwriteMode()};
}

void TCodeEditor::CheckStatus() {
    const TStatus status = CurrentStatus();
    if (status != LastStatus) {
        LastStatus = status;
        emit statusChanged();
    }
}

// --- Keys ---------------------------------------------------------------------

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
    if (Refuses(e->text())) {
        e->accept();
        return;
    }
    const QsciCommand* command = standardCommands()->boundTo(KeyCode(e));
    if (command && command->command() == QsciCommand::Paste && !isReadOnly()) {
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        // Checked here too, so a refused paste does not remove the selection.
        if (clipboard && Refuses(clipboard->text())) {
            e->accept();
            return;
        }
    }
    if (!command || !MoveByWord(command->command())) {
        QsciScintilla::keyPressEvent(e);
    } else {
        e->accept();
    }
    CheckStatus();
}

void TCodeEditor::inputMethodEvent(QInputMethodEvent* e) {
    if (Refuses(e->commitString())) {
        QInputMethodEvent withoutCommit(e->preeditString(), e->attributes());
        QsciScintilla::inputMethodEvent(&withoutCommit);
        e->accept();
        return;
    }
    QsciScintilla::inputMethodEvent(e);
}

void TCodeEditor::paste() {
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (!isReadOnly() && clipboard && Refuses(clipboard->text())) {
        return;
    }
    QsciScintilla::paste();
}

QByteArray TCodeEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
    // Every way in (paste, drop, the X11 selection) passes here.
    if (source && Refuses(source->text())) {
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

bool TCodeEditor::MoveByWord(int command) {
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
    default:
        return false;
    }
    Sci(this, SCI_CHOOSECARETX);
    return true;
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
