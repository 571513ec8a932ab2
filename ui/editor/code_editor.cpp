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

#include "access/editor_accessible.h"
#include "editor/scintilla_call.h"

namespace quarnel {

using editor_detail::FixedFont;
using editor_detail::Sci;

namespace {

// QScintilla tells assistive tools about every caret move with a character
// offset that it counts from the start of the text, so each key costs time in
// proportion to the caret's position. It does so only for an editor that has
// its accessible interface, and Qt creates a widget's interface as soon as the
// widget is shown, whether a screen reader listens or not. Until an assistive
// tool switches accessibility on, the editor therefore gets a plain interface;
// once one does, the plain ones are dropped and the tool gets QScintilla's
// full text interface, behind a guard against one of its crashes
// (access/editor_accessible.h). (Inserted and removed text is reported the same way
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
        if (!editor) {
            return nullptr;
        }
        if (Listening || QAccessible::isActive()) {
            return GuardedEditorAccessible(editor);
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

    FColours = ColoursFor(palette());
    setCaretLineVisible(true);
    ShowCaretLine();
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

    // The window's zoom sizes every pane together; the editor must not
    // zoom alone on its own keys.
    for (auto command : {QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        if (QsciCommand* zoom = standardCommands()->find(command)) {
            zoom->setKey(0);
            zoom->setAlternateKey(0);
        }
    }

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
    FColours = ColoursFor(palette());
    if (auto* highlighter = qobject_cast<TQuarnelHighlighter*>(lexer)) {
        highlighter->SetBaseFont(FixedFont(10), FColours);
    }
    QsciScintilla::setLexer(lexer);
    // Scintilla makes every line as tall as the tallest of all its styles,
    // also of those no text uses. Setting a lexer again (on every change of
    // colours) first resets those to the toolkit's proportional font, which
    // is a pixel taller; they keep the text's font, so a change of colours
    // leaves every line where it was.
    const QByteArray family = FixedFont(10).family().toLatin1();
    for (int style = 0; style <= STYLE_MAX; ++style) {
        if (style == STYLE_DEFAULT || style == STYLE_LINENUMBER ||
            (lexer && !lexer->description(style).isEmpty())) {
            continue;
        }
        Sci(this, SCI_STYLESETFONT, static_cast<unsigned long>(style),
            reinterpret_cast<long>(family.constData()));
        Sci(this, SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(style),
            10 * SC_FONT_SIZE_MULTIPLIER);
    }
    // A lexer brings its own styles; the gutter and the lines keep ours.
    ApplyGutterStyle();
    ApplyColours();
}

void TCodeEditor::ApplyColours() {
    if (FColours.Dark) {
        // On a light palette Scintilla's own choices (the palette's) stay.
        setSelectionBackgroundColor(FColours.Selection);
        setSelectionForegroundColor(FColours.SelectionText);
        setCaretForegroundColor(FColours.Text);
        setEdgeColor(FColours.GutterText);
        FDarkApplied = true;
    } else if (FDarkApplied) {
        // Back to what a light editor always had.
        setSelectionBackgroundColor(FColours.Selection);
        setSelectionForegroundColor(FColours.SelectionText);
        setCaretForegroundColor(QColor(0, 0, 0));
        setEdgeColor(QColor(192, 192, 192));
        FDarkApplied = false;
    }
    setCaretLineBackgroundColor(FErrorLine ? FColours.ErrorLine : FColours.CaretLine);
}

void TCodeEditor::ShowCaretLine() {
    FErrorLine = false;
    setCaretLineBackgroundColor(FColours.CaretLine);
}

void TCodeEditor::ShowErrorLine() {
    FErrorLine = true;
    setCaretLineBackgroundColor(FColours.ErrorLine);
}

std::string TCodeEditor::FullUtf8() const {
    // text() stops at the first NUL byte; the document's own buffer does not.
    auto* self = const_cast<TCodeEditor*>(this);
    const auto length = static_cast<std::size_t>(self->SendScintilla(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    return data ? std::string(data, length) : std::string();
}

QString TCodeEditor::FullText() const {
    const std::string utf8 = FullUtf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

TTextLineList TCodeEditor::Lines() const {
    // The same conversion the runner applies to a UTF-8 file, so both see
    // one program.
    TTextLineList lines;
    SplitLines(Utf8ToCp1252Lossy(FullUtf8()), lines);
    return lines;
}

void TCodeEditor::SetLines(const TTextLineList& lines, TFileEncoding encoding, bool asChange) {
    // Straight to Scintilla's UTF-8, without a QString in between: a long
    // program loads in less than half the time.
    const std::string joined = JoinLines(lines, TLineBreak::CRLF);
    const std::string utf8 = encoding == TFileEncoding::Windows1252 ? Cp1252ToUtf8(joined) : joined;
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    if (asChange) {
        SendScintilla(SCI_BEGINUNDOACTION);
        SendScintilla(SCI_CLEARALL);
    } else {
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    }
    // With its length, so that NUL bytes in a file load as characters.
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(asChange ? SCI_ENDUNDOACTION : SCI_EMPTYUNDOBUFFER);
    setReadOnly(readOnly);
}

QString TCodeEditor::RefusalFor(const QString& text) const {
    return HoldsAnyCharacter ? QString() : RefusalReason(text);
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

// --- Status -------------------------------------------------------------------
//
// Scintilla reports most of its state only when it paints, and repeats
// itself. The main window marks an error line red until the next status
// change, so only a real change may be reported, and at once.

TCodeEditor::TStatus TCodeEditor::CurrentStatus() const {
    const long selection = Sci(this, SCI_GETMAINSELECTION);
    TStatus status;
    status.Caret = Sci(this, SCI_GETCURRENTPOS);
    status.Anchor = Sci(this, SCI_GETANCHOR);
    status.CaretVirtualSpace = Sci(this, SCI_GETSELECTIONNCARETVIRTUALSPACE, selection);
    status.AnchorVirtualSpace = Sci(this, SCI_GETSELECTIONNANCHORVIRTUALSPACE, selection);
    status.FirstVisibleLine = Sci(this, SCI_GETFIRSTVISIBLELINE);
    status.HorizontalOffset = Sci(this, SCI_GETXOFFSET);
    status.Modified = isModified();
    status.Overwrite = overwriteMode();
    return status;
}

void TCodeEditor::CheckStatus() {
    const TStatus status = CurrentStatus();
    if (status != LastStatus) {
        LastStatus = status;
        emit statusChanged();
    }
}

} // namespace quarnel
