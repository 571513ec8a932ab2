// The code editor as a real widget: its gutter, keys, word selection,
// colouring, the characters it refuses and the window shortcuts it leaves
// alone.

#include "editor/code_editor.h"
#include "editor/quarnel_highlighter.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quarnel {
namespace {

using Sci = QsciScintillaBase;

// Gives gtest a std::string holding the text as UTF-8, so failure messages print readable text and
// the checks compare against plain char literals.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A window with a line edit before and after the editor, as the tab order of
// a dialog would have it.
class EditorTest : public testing::Test {
protected:
    // Builds a line edit before and after the editor, shows the window and waits for it to become
    // active. Only then do setFocus and QTest key clicks reach the editor and the window's
    // shortcuts.
    EditorTest() {
        auto* layout = new QVBoxLayout(&Window);
        Before = new QLineEdit;
        Editor = new TCodeEditor;
        After = new QLineEdit;
        layout->addWidget(Before);
        layout->addWidget(Editor);
        layout->addWidget(After);
        Window.resize(500, 400);
        Window.show();
        // The result of the wait is cast away, so a window manager that never reports activation
        // fails the later focus checks rather than the fixture.
        QApplication::setActiveWindow(&Window);
        (void)QTest::qWaitForWindowActive(&Window);
        // processEvents lets the focus-in settle before any test sends keys.
        Editor->setFocus();
        QApplication::processEvents();
    }

    // Events are processed after setText so anything the editor posts in reaction to the new text
    // runs before the test looks at it.
    void SetText(const QString& text) {
        Editor->setText(text);
        QApplication::processEvents();
    }

    // Wraps SendScintilla with integer arguments; the zero defaults let pure queries be written as
    // Send(MESSAGE).
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
        return Editor->SendScintilla(message, wParam, lParam);
    }

    // Two calls are made: the first passes a null buffer to get the byte length, the second fills
    // a buffer of that length. A line without margin text gives an empty string.
    QString MarginText(long line) {
        const long length =
            Editor->SendScintilla(Sci::SCI_MARGINGETTEXT, line, static_cast<void*>(nullptr));
        QByteArray text(length, '\0');
        Editor->SendScintilla(Sci::SCI_MARGINGETTEXT, line, static_cast<void*>(text.data()));
        return QString::fromUtf8(text);
    }

    // Every line on screen shows its 0-based number in the gutter.
    void ExpectVisibleLinesNumbered(const char* step) {
        // Events are processed first so the gutter catches up with the edit or scroll that came
        // just before.
        QApplication::processEvents();
        const long first = Send(Sci::SCI_GETFIRSTVISIBLELINE);
        const long last =
            std::min(Send(Sci::SCI_GETLINECOUNT), first + Send(Sci::SCI_LINESONSCREEN));
        // Requiring at least one visible line keeps an empty loop from passing without checking
        // anything.
        ASSERT_LT(first, last) << step;
        for (long line = first; line < last; ++line) {
            EXPECT_EQ(Utf8(MarginText(line)), std::to_string(line)) << step;
        }
    }

    // The middle of the character at a byte position, in viewport pixels.
    QPoint PointAt(long pos) {
        // These are the top-left pixel of the character at the byte position. Going 2 pixels right
        // and half a text height down lands inside even a narrow character on that line.
        const int x = static_cast<int>(Send(Sci::SCI_POINTXFROMPOSITION, 0, pos));
        const int y = static_cast<int>(Send(Sci::SCI_POINTYFROMPOSITION, 0, pos));
        const int height = static_cast<int>(Send(Sci::SCI_TEXTHEIGHT, 0));
        return {x + 2, y + height / 2};
    }

    void TypeText(const QString& text) {
        // The key code is 0 and only the text is set, like a keyboard layout producing a character
        // that has no Qt::Key. sendEvent delivers the press and release at once.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(Editor, &release);
    }

    // Window owns the layout and the three widgets through parenting, so the raw pointers stay
    // valid as long as the fixture lives.
    QWidget Window;
    QLineEdit* Before = nullptr;
    TCodeEditor* Editor = nullptr;
    QLineEdit* After = nullptr;
};

// --- Keys ---------------------------------------------------------------------

TEST_F(EditorTest, EndStopsBehindTheLastTextFirstThenAtTheLineEnd) {
    struct Case {
        const char* line;
        // caret is the byte position the caret and anchor are set to before End is pressed.
        long caret;
        bool shift;
        long anchor; // where the selection starts afterwards
        long caretAfter;
    };
    // "  lade 5   ": the text ends at 8, the line at 11.
    const Case cases[] = {
        {"  lade 5   ", 0, false, 8, 8},   // first End: behind the text
        {"  lade 5   ", 8, false, 11, 11}, // second End: the line's end
        {"  lade 5   ", 10, false, 8, 8},  // from the trailing blanks back to the text
        {"  lade 5   ", 0, true, 0, 8},    // Shift+End selects up to the text
        {"lade", 0, false, 4, 4},          // no trailing blanks: the end at once
        {"lade", 4, false, 4, 4},          {"   ", 0, false, 3, 3}, // a blank line: its end
    };
    for (const Case& c : cases) {
        // "\nend." follows each case so the tested line is never the last one, and its end differs
        // from the document's end.
        SetText(QString::fromLatin1(c.line) + QStringLiteral("\nend."));
        // SCI_GOTOPOS moves caret and anchor together, so a different anchor afterwards can only
        // come from Shift extending the selection.
        Send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(c.caret));
        QTest::keyClick(Editor, Qt::Key_End, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Send(Sci::SCI_GETCURRENTPOS), c.caretAfter) << c.line << " from " << c.caret;
        EXPECT_EQ(Send(Sci::SCI_GETANCHOR), c.anchor) << c.line << " from " << c.caret;
    }
}

// --- Gutter -------------------------------------------------------------------

TEST_F(EditorTest, GutterNumbersTheLinesOnScreenFromZero) {
    // Three lines fit on screen at once, so every line is checked, starting with "0" on the first.
    SetText(QStringLiteral("lade 1\nadd+ 2\nend."));
    EXPECT_EQ(Utf8(MarginText(0)), "0");
    ExpectVisibleLinesNumbered("three lines");

    QStringList lines;
    // A thousand lines make the view scroll, so only a window of the lines is ever on screen.
    for (int i = 0; i < 1000; ++i) {
        lines << QStringLiteral("add+ %1").arg(i);
    }
    SetText(lines.join(u'\n'));
    ExpectVisibleLinesNumbered("long program");

    Editor->setCursorPosition(0, 0);
    // Two Returns at the top push every line down by two, so numbers already drawn must change.
    QTest::keyClick(Editor, Qt::Key_Return);
    QTest::keyClick(Editor, Qt::Key_Return);
    ExpectVisibleLinesNumbered("two lines inserted at the top");

    Editor->setFirstVisibleLine(500);
    ExpectVisibleLinesNumbered("scrolled down after the insertion");

    Editor->setSelection(502, 0, 505, 0);
    QTest::keyClick(Editor, Qt::Key_Delete);
    ExpectVisibleLinesNumbered("three lines deleted on screen");

    Editor->setFirstVisibleLine(0);
    Editor->setCursorPosition(1, 0);
    QTest::keyClick(Editor, Qt::Key_Backspace);
    Editor->setFirstVisibleLine(490);
    ExpectVisibleLinesNumbered("line joined above, then scrolled to lines never shown");
}

TEST_F(EditorTest, GutterWidensForLongNumbersAndShowsAGradient) {
    // White Base and grey Button give the gradient two known end colours to check pixels against.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, QColor(160, 160, 160));
    Editor->setPalette(palette);
    SetText(QStringLiteral("end."));

    // This is the margin width for a one-line text, kept to compare with the width after 20000
    // lines.
    const long width = Send(Sci::SCI_GETMARGINWIDTHN, 0);
    const QImage shot = Editor->viewport()->grab().toImage();
    // Below the last line only the gutter's background shows.
    const int y = shot.height() - 3;
    // Near the left edge the gutter must be nearly white (grey above 240); two pixels inside the
    // right edge it must be within 20 of the grey 160.
    EXPECT_GT(qGray(shot.pixel(1, y)), 240) << "window colour on the left";
    EXPECT_LT(std::abs(qGray(shot.pixel(static_cast<int>(width) - 2, y)) - 160), 20)
        << "button-face colour on the right";
    int darkest = 255;
    for (int x = 0; x < width; ++x) {
        for (int row = 0; row < Send(Sci::SCI_TEXTHEIGHT, 0); ++row) {
            darkest = std::min(darkest, qGray(shot.pixel(x, row)));
        }
    }
    EXPECT_LT(darkest, 100) << "the number 0 stays readable";

    QStringList lines;
    // 20000 empty lines make the highest number 19999, five digits wide.
    for (int i = 0; i < 20000; ++i) {
        lines << QString();
    }
    SetText(lines.join(u'\n'));
    // Measures "19999" in the line-number style. The margin must fit it with at least 4 pixels to
    // spare and be wider than before.
    const long textWidth = Editor->SendScintilla(
        Sci::SCI_TEXTWIDTH, static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), "19999");
    EXPECT_GE(Send(Sci::SCI_GETMARGINWIDTHN, 0), textWidth + 4);
    EXPECT_GT(Send(Sci::SCI_GETMARGINWIDTHN, 0), width);
}

// --- Keys and caret -------------------------------------------------------------

TEST_F(EditorTest, InsertKeyTogglesOverwriteAndReportsIt) {
    SetText(QStringLiteral("abc"));
    Editor->setCursorPosition(0, 0);
    // The spy is created after the caret is placed, so only the mode toggles are counted.
    QSignalSpy status(Editor, &TCodeEditor::statusChanged);
    EXPECT_TRUE(Editor->InsertMode());

    // Insert switches to overwrite and reports it once. 'X' then replaces the 'a' under the caret:
    // "abc" becomes "Xbc".
    QTest::keyClick(Editor, Qt::Key_Insert);
    EXPECT_FALSE(Editor->InsertMode());
    EXPECT_EQ(status.count(), 1);
    QTest::keyClick(Editor, 'X');
    EXPECT_EQ(Utf8(Editor->text()), "Xbc");

    status.clear();
    // The second Insert switches back. The caret now stands after X, so 'Y' is inserted rather
    // than replacing 'b'.
    QTest::keyClick(Editor, Qt::Key_Insert);
    EXPECT_TRUE(Editor->InsertMode());
    EXPECT_EQ(status.count(), 1);
    QTest::keyClick(Editor, 'Y');
    EXPECT_EQ(Utf8(Editor->text()), "XYbc");
}

TEST_F(EditorTest, StatusChangeIsReportedForRealChangesOnly) {
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        lines << QStringLiteral("lade %1").arg(i);
    }
    SetText(lines.join(u'\n'));
    // The modified flag is cleared so that typing sets it and "saved" has something to clear.
    Editor->setModified(false);
    Editor->setCursorPosition(0, 0);
    // Signals from the setup are delivered now, before any spy exists.
    QApplication::processEvents();

    struct Case {
        const char* name;
        std::function<void(TCodeEditor*)> act;
        bool reported;
    };
    // The cases run in order on one editor, and each depends on what the one before left. "saved"
    // changes state only because "typing modifies" set the flag.
    const Case cases[] = {
        {"caret moved", [](TCodeEditor* e) { e->setCursorPosition(3, 2); }, true},
        {"caret key", [](TCodeEditor* e) { QTest::keyClick(e, Qt::Key_Down); }, true},
        {"selection", [](TCodeEditor* e) { QTest::keyClick(e, Qt::Key_Right, Qt::ShiftModifier); },
         true},
        {"typing modifies", [](TCodeEditor* e) { QTest::keyClick(e, 'q'); }, true},
        {"saved", [](TCodeEditor* e) { e->setModified(false); }, true},
        {"scrolled", [](TCodeEditor* e) { e->setFirstVisibleLine(100); }, true},
        {"error-line colour", [](TCodeEditor* e) { e->setCaretLineBackgroundColor(Qt::red); },
         false},
        {"repaint", [](TCodeEditor* e) { e->viewport()->repaint(); }, false},
        {"same caret again",
         [](TCodeEditor* e) {
             // The first call moves the caret from where "scrolled" left it, which is what gets
             // reported. The repeat must add nothing, which the check after the loop confirms on
             // its own.
             e->setCursorPosition(4, 0);
             e->setCursorPosition(4, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh spy so counts never carry over. Events are processed after the
        // action so signals delivered later are counted too.
        QSignalSpy status(Editor, &TCodeEditor::statusChanged);
        c.act(Editor);
        QApplication::processEvents();
        // Only whether any signal came is compared, so a change reported more than once still
        // passes.
        EXPECT_EQ(status.count() > 0, c.reported) << c.name;
    }
    QSignalSpy status(Editor, &TCodeEditor::statusChanged);
    Editor->setCursorPosition(4, 0);
    QApplication::processEvents();
    EXPECT_EQ(status.count(), 0) << "caret set where it already stands";
}

TEST_F(EditorTest, TabMovesTheFocusInsteadOfTyping) {
    SetText(QStringLiteral("lade 1"));
    Editor->setCursorPosition(0, 2);
    // The caret sits inside the text, so a Tab that was typed would change the line; instead the
    // focus must reach the next widget.
    QTest::keyClick(Editor, Qt::Key_Tab);
    EXPECT_TRUE(After->hasFocus());

    Editor->setFocus();
    // Shift+Tab arrives as Key_Backtab with the Shift modifier, as Qt reports it. The unchanged
    // text shows neither key inserted anything.
    QTest::keyClick(Editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Before->hasFocus());
    EXPECT_EQ(Utf8(Editor->text()), "lade 1");
}

TEST_F(EditorTest, EditingOptions) {
    // Auto indent: a new line starts below the previous line's text.
    SetText(QStringLiteral("   lade 1"));
    // Column 9 is the end of "   lade 1". Return followed by 'x' must give three leading blanks,
    // and the new line ending is "\r\n" although the set text had none.
    Editor->setCursorPosition(0, 9);
    QTest::keyClick(Editor, Qt::Key_Return);
    QTest::keyClick(Editor, 'x');
    EXPECT_EQ(Utf8(Editor->text()), "   lade 1\r\n   x");

    // The caret may stand past the end of a line, typing there fills blanks.
    SetText(QStringLiteral("ab\ncd"));
    Editor->setCursorPosition(0, 2);
    // The caret starts at the end of "ab". Two Right presses reach virtual column 4 instead of
    // wrapping to the next line.
    QTest::keyClick(Editor, Qt::Key_Right);
    QTest::keyClick(Editor, Qt::Key_Right);
    int line = -1;
    int column = -1;
    Editor->CaretLineColumn(&line, &column);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 4);
    // Typing at column 4 fills columns 2 and 3 with blanks, so the line reads "ab  z". text(0)
    // includes the line's own "\n".
    QTest::keyClick(Editor, 'z');
    EXPECT_EQ(Utf8(Editor->text(0)), "ab  z\n");

    // The last line may be scrolled up to the top of the view.
    QStringList lines;
    for (int i = 0; i < 100; ++i) {
        lines << QString();
    }
    SetText(lines.join(u'\n'));
    Editor->setFirstVisibleLine(99);
    EXPECT_EQ(Editor->firstVisibleLine(), 99);
}

TEST_F(EditorTest, CaretLineStaysMarkedWithoutFocus) {
    SetText(QStringLiteral("lade 1\nadd+ 2\nend."));
    Editor->setCursorPosition(1, 0);
    After->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(Editor->hasFocus());

    const QImage shot = Editor->viewport()->grab().toImage();
    // 30 pixels from the right edge lies past the short text, so only line backgrounds are
    // sampled.
    const int x = shot.width() - 30;
    const QPoint caretLine = PointAt(Send(Sci::SCI_POSITIONFROMLINE, 1));
    const QPoint otherLine = PointAt(Send(Sci::SCI_POSITIONFROMLINE, 2));
    // The caret line keeps the fixed colour (255, 255, 225) after focus left; the next line shows
    // the palette's Base.
    EXPECT_EQ(QColor(shot.pixel(x, caretLine.y())), QColor(255, 255, 225));
    EXPECT_EQ(QColor(shot.pixel(x, otherLine.y())), Editor->palette().color(QPalette::Base));
}

TEST_F(EditorTest, AssistiveToolsGetTheTextOnceTheyListen) {
    SetText(QStringLiteral("lade 1\nend."));
    // The window has been shown, which makes Qt build the interface at once.
    QAccessible::setActive(true);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Editor);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8(text->text(0, text->characterCount())), "lade 1\nend.");
    EXPECT_EQ(Utf8(iface->text(QAccessible::Name)), "Quelltext");
    // Accessibility is switched off again so later tests do not run with it active.
    QAccessible::setActive(false);
}

// --- Words ----------------------------------------------------------------------

TEST_F(EditorTest, DoubleClickSelectsEverythingBetweenBlanks) {
    struct Case {
        QString line;
        QString word;
    };
    const Case cases[] = {
        {QStringLiteral("  add+ 1"), QStringLiteral("add+")},
        {QStringLiteral("goto :loop ; weiter"), QStringLiteral(":loop")},
        {QStringLiteral("gosub go.0"), QStringLiteral("go.0")},
        {QStringLiteral("x \u00E4\u20AC\u00A7b\t;"), QStringLiteral("\u00E4\u20AC\u00A7b")},
        {QStringLiteral("a\u00A0b c"), QStringLiteral("a\u00A0b")},
        {QStringLiteral("print 'x,y'"), QStringLiteral("'x,y'")},
    };
    for (const Case& c : cases) {
        SetText(c.line);
        // Scintilla positions are bytes, so the word's first match is searched in the UTF-8 text.
        const long start = Editor->text().toUtf8().indexOf(c.word.toUtf8());
        // The click goes on the word's second character, one character after its start, so it
        // lands inside the word even when the first character is multibyte.
        const long second = Send(Sci::SCI_POSITIONAFTER, start);
        QTest::mouseDClick(Editor->viewport(), Qt::LeftButton, Qt::NoModifier, PointAt(second));
        // The cases show punctuation, dots, colons, quotes, non-ASCII letters and the no-break
        // space U+00A0 all staying in the word; only blanks and tabs end it.
        EXPECT_EQ(Utf8(Editor->selectedText()), Utf8(c.word)) << Utf8(c.line);
    }
}

TEST_F(EditorTest, WordKeysStopOnlyAtBlanks) {
    SetText(QStringLiteral("add+ go.0  \u20ACx;y\nend."));
    Editor->setCursorPosition(0, 0);
    const char* expected[] = {"add+ ", "add+ go.0  ", "add+ go.0  \u20ACx;y",
                              "add+ go.0  \u20ACx;y\n"};
    for (const char* selection : expected) {
        // Each press extends the selection past a word and the blanks after it. "€x;y" is taken
        // whole, since ";" is no stop, and the fourth press crosses the newline.
        QTest::keyClick(Editor, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Utf8(Editor->selectedText()), selection);
    }

    Send(Sci::SCI_GOTOPOS, Send(Sci::SCI_GETLINEENDPOSITION, 0) - 1);
    QTest::keyClick(Editor, Qt::Key_Left, Qt::ControlModifier);
    // The first Ctrl+Left reaches the start of "€x;y", the second the start of "go.0", where 'X'
    // is inserted.
    QTest::keyClick(Editor, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(Editor, 'X');
    EXPECT_EQ(Utf8(Editor->text(0)), "add+ Xgo.0  \u20ACx;y\n");

    Send(Sci::SCI_GOTOPOS, Send(Sci::SCI_GETLINEENDPOSITION, 0));
    // From the line end, Ctrl+Backspace removes "€x;y" back to its start but keeps the two blanks
    // before it.
    QTest::keyClick(Editor, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Utf8(Editor->text(0)), "add+ Xgo.0  \n");
    Editor->setCursorPosition(0, 0);
    // Ctrl+Delete at the start removes "add+" together with the blank that follows it.
    QTest::keyClick(Editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Utf8(Editor->text(0)), "Xgo.0  \n");
}

// --- Colouring ------------------------------------------------------------------

// The style of each character: "." plain, "C" comment, "N" number.
std::string StylesOf(TCodeEditor* editor) {
    // Styles the whole document now, so the result does not wait on painting.
    editor->SendScintilla(Sci::SCI_COLOURISE, 0, -1);
    std::string styles;
    const long length = editor->SendScintilla(Sci::SCI_GETLENGTH);
    // Stepping with POSITIONAFTER yields one letter per character, even for multibyte ones, so the
    // string is as long as the text in characters. Any other style shows as '?'.
    for (long pos = 0; pos < length; pos = editor->SendScintilla(Sci::SCI_POSITIONAFTER, pos)) {
        switch (editor->SendScintilla(Sci::SCI_GETSTYLEAT, pos)) {
        case TQuarnelHighlighter::Plain:
            styles += '.';
            break;
        case TQuarnelHighlighter::Comment:
            styles += 'C';
            break;
        case TQuarnelHighlighter::Number:
            styles += 'N';
            break;
        default:
            styles += '?';
        }
    }
    return styles;
}

TEST_F(EditorTest, HighlighterColoursCommentsAndNumbers) {
    struct Case {
        QString text;
        std::string styles;
    };
    // A number after ";" stays comment, and ";" inside quotes starts none. Quoted digits are
    // plain. An unclosed quote runs to the line end only: "5" on the next line is a number again.
    // "$1F" and "0x1F" count, "$" and "$G" do not, and a trailing "g" stays plain. In "12..3" only
    // the digits count. Letters before digits keep them plain, yet "1" after "€" is a number.
    const Case cases[] = {
        {QStringLiteral("add+ 12 ; Summe 3"), ".....NN.CCCCCCCCC"},
        {QStringLiteral("print 'a;b' ; 5"), "............CCC"},
        {QStringLiteral("print '12' 3"), "...........N"},
        {QStringLiteral("'offen ; 5"), ".........."},
        {QStringLiteral("lade -12"), "......NN"},
        {QStringLiteral("lade $1F $ $G"), ".....NNN....."},
        {QStringLiteral("0x1F 0x1Fg"), "NNNN.NNNN."},
        {QStringLiteral("1.5e3 12..3 7."), "NNNNN.NN..N.NN"},
        {QStringLiteral("abc123 _x9 L2"), "............."},
        {QStringLiteral("\u00E41 \u20AC1"), "....N"},
        {QStringLiteral("; 'x' 5"), "CCCCCCC"},
        {QStringLiteral("print 'a\n5 ;c"), ".........N.CC"},
    };
    for (const Case& c : cases) {
        SetText(c.text);
        EXPECT_EQ(StylesOf(Editor), c.styles) << Utf8(c.text);
    }
}

TEST_F(EditorTest, HighlighterDrawsInTheEditorsFont) {
    const auto fore = [this](int style) {
        // SCI_STYLEGETFORE packs red in the low byte, then green, then blue; the lambda unpacks
        // them in that order.
        const long bgr = Send(Sci::SCI_STYLEGETFORE, style);
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    };
    EXPECT_EQ(Editor->lexer(), Editor->Highlighter());
    EXPECT_EQ(Editor->lexer()->objectName(), QStringLiteral("Highlighter"));
    EXPECT_EQ(fore(TQuarnelHighlighter::Comment), QColor(0, 128, 0));
    EXPECT_EQ(fore(TQuarnelHighlighter::Number), QColor(0, 0, 255));
    EXPECT_EQ(fore(TQuarnelHighlighter::Plain), Editor->palette().color(QPalette::Text));
    EXPECT_TRUE(Send(Sci::SCI_STYLEGETITALIC, TQuarnelHighlighter::Comment));
    // Every style uses Courier New at size 10, and only Comment is italic.
    for (int style :
         {TQuarnelHighlighter::Plain, TQuarnelHighlighter::Comment, TQuarnelHighlighter::Number}) {
        char font[64] = {};
        Editor->SendScintilla(Sci::SCI_STYLEGETFONT, style, static_cast<void*>(font));
        EXPECT_STREQ(font, "Courier New") << style;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETSIZE, style), 10) << style;
        EXPECT_EQ(Send(Sci::SCI_STYLEGETITALIC, style) != 0, style == TQuarnelHighlighter::Comment)
            << style;
    }
}

// --- Windows-1252 ---------------------------------------------------------------

TEST_F(EditorTest, RefusesCharactersWindows1252CannotHold) {
    struct Case {
        QString text;
        bool accepted;
        const char* named; // how the refusal names the first bad character
    };
    const Case cases[] = {
        {QStringLiteral("\u20AC"), true, ""},                             // 0x80 in Windows-1252
        {QStringLiteral("\u00E4"), true, ""},                             // a-umlaut
        {QStringLiteral("\u03A9"), false, "\u201E\u03A9\u201C (U+03A9)"}, // omega
        {QStringLiteral("\u4E2D"), false, "\u201E\u4E2D\u201C (U+4E2D)"}, // CJK
        {QStringLiteral("\U0001F600"), false, "\u201E\U0001F600\u201C (U+1F600)"},
        // One bad character refuses all; the first is named.
        {QStringLiteral("a\u0160\u03A9"), false, "\u201E\u03A9\u201C (U+03A9)"},
    };
    // One spy serves all cases and ways. takeFirst removes each refusal it checks, so the count is
    // back to zero for the next entry.
    QSignalSpy refusals(Editor, &TCodeEditor::textRefused);
    // Text enters four ways: a key event carrying text, Ctrl+V, the paste slot and an input-method
    // commit. Each must be filtered alike.
    const auto typed = [this](const QString& text) { TypeText(text); };
    const auto pasted = [](TCodeEditor* editor, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    };
    const auto pastedBySlot = [](TCodeEditor* editor, const QString& text) {
        QApplication::clipboard()->setText(text);
        editor->paste();
    };
    const auto composed = [](TCodeEditor* editor, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
    };
    for (const Case& c : cases) {
        const std::pair<const char*, std::function<void()>> ways[] = {
            {"typed", [&] { typed(c.text); }},
            {"pasted", [&] { pasted(Editor, c.text); }},
            {"pasted by the menu", [&] { pastedBySlot(Editor, c.text); }},
            {"composed", [&] { composed(Editor, c.text); }},
        };
        for (const auto& [way, enter] : ways) {
            SetText(QStringLiteral("lade 1"));
            // Columns 5 to 6 select the "1". Accepted text replaces it to give "lade " plus the
            // text; refused text must leave both the text and the selection.
            Editor->setSelection(0, 5, 0, 6);
            enter();
            const QString expected =
                c.accepted ? QStringLiteral("lade ") + c.text : QStringLiteral("lade 1");
            EXPECT_EQ(Utf8(Editor->text()), Utf8(expected)) << way << " " << Utf8(c.text);
            if (!c.accepted) {
                EXPECT_EQ(Utf8(Editor->selectedText()), "1") << way << ": selection kept";
            }
            // ASSERT ends the test at the first wrong count, so one stray refusal cannot spoil
            // every later check.
            ASSERT_EQ(refusals.count(), c.accepted ? 0 : 1) << way << " " << Utf8(c.text);
            if (!c.accepted) {
                // The message must name the first bad character in „…“ quotes with its code point.
                // In the last case Š exists in Windows-1252, so the omega is the one named.
                EXPECT_TRUE(
                    refusals.takeFirst().at(0).toString().contains(QString::fromUtf8(c.named)))
                    << way;
            }
        }
    }
}

TEST_F(EditorTest, LinesAreWindows1252WithAMarkForTheUnsavable) {
    // Text set by the program itself is not filtered; the lines mark what a
    // file could not hold with "?", which the syntax test then reports.
    SetText(QStringLiteral("print '\u20AC \u00E4'\r\nlade \u03A9\nend."));
    // Each line comes back as Windows-1252 bytes without its line ending: "€" becomes 0x80, "ä"
    // 0xE4 and Ω "?". "\r\n" and "\n" both split lines.
    const TTextLineList lines = Editor->Lines();
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], "print '\x80 \xE4'");
    EXPECT_EQ(lines[1], "lade ?");
    EXPECT_EQ(lines[2], "end.");

    // SetLines joins the lines with "\r\n" and adds none after the last.
    Editor->SetLines(lines);
    EXPECT_EQ(Utf8(Editor->text()), "print '\u20AC \u00E4'\r\nlade ?\r\nend.");
    EXPECT_FALSE(Editor->isUndoAvailable()) << "a loaded program starts a fresh history";
}

// --- Window shortcuts -----------------------------------------------------------

TEST_F(EditorTest, WindowShortcutsReachTheirActions) {
    const QKeyCombination keys[] = {
        Qt::CTRL | Qt::Key_F9,        QKeyCombination(Qt::Key_F9), QKeyCombination(Qt::Key_F8),
        QKeyCombination(Qt::Key_F12), Qt::CTRL | Qt::Key_F2,       Qt::CTRL | Qt::Key_S,
        Qt::CTRL | Qt::Key_O,         Qt::CTRL | Qt::Key_N,        Qt::CTRL | Qt::Key_F,
        Qt::CTRL | Qt::Key_R,         QKeyCombination(Qt::Key_F1),
    };
    SetText(QStringLiteral("lade 1"));
    // Each key gets a fresh action on the window with that shortcut. Pressed in the editor, it
    // must trigger that action exactly once instead of being used by the editor.
    for (const QKeyCombination key : keys) {
        QAction action(&Window);
        action.setShortcut(QKeySequence(key));
        Window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        Editor->setFocus();
        QTest::keyClick(Editor, key.key(), key.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << Utf8(QKeySequence(key).toString());
        // The action is removed before the loop's next pass, so each key finds only its own
        // action.
        Window.removeAction(&action);
    }
    // The text is unchanged, so none of the keys typed or edited anything.
    EXPECT_EQ(Utf8(Editor->text()), "lade 1");
}

} // namespace
} // namespace quarnel
