// The window's view on the real widgets: one zoom for every pane within its
// limits, the presentation mode, light and dark colours, and what the window
// remembers between starts, also from a damaged settings file.

#include "common/colour_scheme.h"
#include "common/workbench_settings.h"
#include "editor/quarnel_highlighter.h"
#include "editor/run_marks.h"
#include "window/presentation.h"
#include "window/status_panels.h"
#include "workbench_fixture.h"
#include "zoom/zoom.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <vector>

namespace quarnel::test {
namespace {

using Sci = QsciScintillaBase;

// Where two shots differ first, or "gleich".
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Sizes are compared first, so the loops below only read pixels that both images have. A size
    // mismatch is reported without any coordinates.
    if (a.size() != b.size()) {
        return "different sizes";
    }
    // The scan goes row by row, so the reported point is the topmost differing pixel, and the
    // leftmost one within that row.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // The message gives the position and both colours as #rrggbb names, first the
                // pixel of a and then the one from b. Callers pass the current shot as a and the
                // remembered shot as b.
                return QStringLiteral("%1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name())
                    .toStdString();
            }
        }
    }
    // Callers compare against this exact text. An equal pair therefore passes an EXPECT_EQ, and
    // any difference prints its first spot in the failure message.
    return "gleich";
}

// Each test builds its window through the fixture's Open. Some tests reset and reopen the window
// to check what survives a restart.
class ViewTest : public Workbench {
protected:
    // Clearing the stored settings first makes every test start from the designed defaults,
    // whatever an earlier test left behind.
    ViewTest() { WorkbenchSettings().clear(); }
    // The application palette and the settings outlive a window, so both are set back here. The
    // window goes first, so the clear comes after anything the window stores as it is destroyed.
    ~ViewTest() override {
        Window.reset();
        // Without this, a test that chose the dark colours would leave the dark palette to the
        // next test, and DarkAndLightColoursAsDesigned asserts that the tests start on a light
        // palette.
        ApplyColourChoice(TColourChoice::System);
        WorkbenchSettings().clear();
    }

    // The font sizes of every pane that zooms, the editor's as its zoom.
    struct TSizes {
        // Scintilla reports its zoom as a step count, which the tests expect to equal the window's
        // zoom steps. The other panes report point sizes.
        long Editor;
        qreal Console, Values, Errors, Status;
        // The row height and the panel width show that the layout follows the font, not only the
        // font itself.
        int ValueRow, PositionPanel;
    };
    TSizes Sizes() {
        // Reads only the first row of the value view and the first status panel.
        return {Window->Editor()->SendScintilla(Sci::SCI_GETZOOM),
                Window->Console()->font().pointSizeF(),
                Window->ValueView()->font().pointSizeF(),
                Window->ErrorList()->font().pointSizeF(),
                Window->StatusPanel(0)->font().pointSizeF(),
                Window->ValueView()->rowHeight(0),
                Window->StatusPanel(0)->width()};
    }
    // Sends a synthetic wheel event straight to the widget, aimed at its centre, with the angle
    // delta in the vertical component. Qt counts 120 units per wheel notch, so 120 is one notch
    // and 60 is half of one.
    void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // There is no pixel delta, no button, no scroll phase and no inverted direction, so only
        // the angle delta and the modifiers decide what the pane does.
        QWheelEvent event(at, target->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    QImage Shot(QWidget* widget) {
        // Pending layout and repaint events are handled first, so the grab shows the state the
        // test has just set.
        QApplication::processEvents();
        // Converting to RGB32 makes the pixels comparable as QColor values whatever format the
        // grab produced.
        return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QColor EditorPixel(int line) {
        TCodeEditor* editor = Window->Editor();
        // Finds where the line starts, then asks Scintilla for that position's y in viewport
        // coordinates.
        const long pos = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const int y = static_cast<int>(editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, pos));
        const QImage shot = Shot(editor->viewport());
        // The sample lies two pixels below the top of the line and 30 pixels from the right edge,
        // past any short text. It therefore shows the line's background, not a glyph or the
        // gutter.
        return QColor(shot.pixel(shot.width() - 30, y + 2));
    }
    void Choose(const char* action) {
        // Processing events after the trigger lets queued palette and layout changes land before
        // the test looks.
        Action(action)->trigger();
        QApplication::processEvents();
    }
};

TEST_F(ViewTest, EveryPaneZoomsTogetherWithinTheLimits) {
    Open();
    // These are the sizes at zoom step 0; every later size is compared against them.
    const TSizes designed = Sizes();
    EXPECT_EQ(designed.Editor, 0);

    // The actions are triggered without processing events, so the panes must follow the zoom at
    // once.
    Action("ZoomIn")->trigger();
    Action("ZoomIn")->trigger();
    const TSizes larger = Sizes();
    EXPECT_EQ(larger.Editor, 2);
    // Two steps must make the console exactly 1.2 times its designed size, a tenth more per step.
    // The same factor must hold for the values, errors and status panes.
    EXPECT_DOUBLE_EQ(larger.Console, designed.Console * 1.2);
    EXPECT_DOUBLE_EQ(larger.Values, designed.Values * 1.2);
    EXPECT_DOUBLE_EQ(larger.Errors, designed.Errors * 1.2);
    EXPECT_DOUBLE_EQ(larger.Status, designed.Status * 1.2);
    EXPECT_GT(larger.ValueRow, designed.ValueRow);
    // The test expects the position panel to be exactly 180 pixels wide after two steps.
    EXPECT_EQ(larger.PositionPanel, 180);

    // Fifty steps are more than the range allows, so the zoom must stop at kMaxSteps.
    for (int i = 0; i < 50; ++i) {
        Action("ZoomIn")->trigger();
    }
    EXPECT_EQ(Window->Zoom().Steps(), TZoom::kMaxSteps);
    EXPECT_EQ(Sizes().Editor, TZoom::kMaxSteps);
    // At the limit the console's size must follow TZoom::Factor, so a change to that factor is
    // checked here too.
    EXPECT_DOUBLE_EQ(Sizes().Console, designed.Console * TZoom::Factor(TZoom::kMaxSteps));
    for (int i = 0; i < 50; ++i) {
        Action("ZoomOut")->trigger();
    }
    // Zooming out stops at kMinSteps, and even there the console font must keep a positive size.
    EXPECT_EQ(Window->Zoom().Steps(), TZoom::kMinSteps);
    EXPECT_EQ(Sizes().Editor, TZoom::kMinSteps);
    EXPECT_GT(Sizes().Console, 0.0);

    // Reset must give back the very sizes of step 0, including the row height and the panel width,
    // not only the zoom count.
    Action("ZoomReset")->trigger();
    const TSizes reset = Sizes();
    EXPECT_EQ(reset.Editor, 0);
    EXPECT_DOUBLE_EQ(reset.Console, designed.Console);
    EXPECT_DOUBLE_EQ(reset.Status, designed.Status);
    EXPECT_EQ(reset.ValueRow, designed.ValueRow);
    EXPECT_EQ(reset.PositionPanel, designed.PositionPanel);
}

TEST_F(ViewTest, KeysZoomFromTheEditor) {
    Open();
    struct TCase {
        Qt::Key Key;
        int Steps;
    };
    // Each key after the ones before it.
    const TCase cases[] = {{Qt::Key_Plus, 1},
                           {Qt::Key_Plus, 2},
                           {Qt::Key_Minus, 1},
                           {Qt::Key_0, 0},
                           {Qt::Key_Minus, -1}};
    // Ctrl with plus or minus steps the zoom and Ctrl+0 resets it. Traced through the cases, the
    // steps go 1, 2, 1, 0 and then -1, so the keys can also zoom below the designed size.
    for (const TCase& c : cases) {
        QTest::keyClick(Window->Editor(), c.Key, Qt::ControlModifier);
        EXPECT_EQ(Window->Zoom().Steps(), c.Steps) << "after key " << c.Key;
        EXPECT_EQ(Window->Editor()->SendScintilla(Sci::SCI_GETZOOM), c.Steps);
    }
    // The editor must take none of the key presses as typing, so it is still empty after all five.
    EXPECT_EQ(Window->Editor()->text(), QString()) << "the keys typed nothing";
}

TEST_F(ViewTest, CtrlWheelOverAnyPaneZoomsAll) {
    Open();
    // Page 1 holds the console, the value view and the error list. Making it current gives their
    // viewports a real size and a centre to aim the wheel at.
    Window->Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    const struct {
        QWidget* Target;
        int Delta;
        Qt::KeyboardModifiers Modifiers;
        int Steps;
    } cases[] = {
        {Window->Console()->viewport(), 120, Qt::ControlModifier, 1},
        {Window->ValueView()->viewport(), 240, Qt::ControlModifier, 3},
        {Window->ErrorList()->viewport(), -120, Qt::ControlModifier, 2},
        {Window->Console()->viewport(), 60, Qt::ControlModifier, 2}, // half a notch
        {Window->Console()->viewport(), 60, Qt::ControlModifier, 3}, // and the other half
        {Window->ValueView()->viewport(), 120, Qt::NoModifier, 3},   // scrolls only
    };
    // Traced: +120 on the console gives step 1. +240 on the values is two notches, giving 3. -120
    // on the errors goes back to 2. +60 is only half a notch and stays at 2. Another +60 completes
    // the notch and gives 3. A wheel without Ctrl only scrolls and leaves 3.
    for (const auto& c : cases) {
        Wheel(c.Target, c.Delta, c.Modifiers);
        // In a failure, the parent's object name identifies the pane.
        EXPECT_EQ(Window->Zoom().Steps(), c.Steps)
            << c.Target->parent()->objectName().toStdString();
    }
    // Three steps raise the console's designed 10 points by three tenths, to 13. The editor must
    // report the same 3 steps.
    EXPECT_DOUBLE_EQ(Window->Console()->font().pointSizeF(), 10 * 1.3);
    EXPECT_EQ(Window->Editor()->SendScintilla(Sci::SCI_GETZOOM), 3);
}

TEST_F(ViewTest, PresentationModeAndBack) {
    Open();
    // The zoom is set to 2, so entering the mode must change it to kSteps and leaving must give 2
    // back.
    Window->Zoom().SetSteps(2);
    struct TCase {
        const char* How;
        std::function<void()> Leave;
    };
    const TCase cases[] = {
        {"F11", [&] { QTest::keyClick(Window->Editor(), Qt::Key_F11); }},
        {"Escape in the editor", [&] { QTest::keyClick(Window->Editor(), Qt::Key_Escape); }},
        {"Escape in the console", [&] { QTest::keyClick(Window->Console(), Qt::Key_Escape); }},
    };
    // Each round enters the mode with F11 in the editor and leaves it a different way. F11 toggles
    // the mode, and Escape ends it from either the editor or the console.
    for (const TCase& c : cases) {
        QTest::keyClick(Window->Editor(), Qt::Key_F11);
        QApplication::processEvents();
        // Full screen, the checked action and the mode's zoom must all hold together, in the
        // window's zoom and in Scintilla's alike.
        EXPECT_TRUE(Window->windowState() & Qt::WindowFullScreen) << c.How;
        EXPECT_TRUE(Action("Presentation")->isChecked());
        EXPECT_EQ(Window->Zoom().Steps(), TPresentation::kSteps);
        EXPECT_EQ(Window->Editor()->SendScintilla(Sci::SCI_GETZOOM), TPresentation::kSteps);

        c.Leave();
        QApplication::processEvents();
        EXPECT_FALSE(Window->windowState() & Qt::WindowFullScreen) << c.How;
        EXPECT_FALSE(Action("Presentation")->isChecked()) << c.How;
        // Leaving restores the zoom from before the mode, not the designed step 0.
        EXPECT_EQ(Window->Zoom().Steps(), 2) << c.How;
    }
    // Escape outside the mode is the panes' own key again.
    QTest::keyClick(Window->Editor(), Qt::Key_Escape);
    // Escape outside the mode must leave the window state as it is.
    EXPECT_FALSE(Window->windowState() & Qt::WindowFullScreen);

    // A zoom already beyond the mode's stays.
    Window->Zoom().SetSteps(15);
    // Set to 15, the zoom stays 15 both when the mode is entered and when it is left.
    Action("Presentation")->trigger();
    EXPECT_EQ(Window->Zoom().Steps(), 15);
    Action("Presentation")->trigger();
    EXPECT_EQ(Window->Zoom().Steps(), 15);
}

TEST_F(ViewTest, DarkAndLightColoursAsDesigned) {
    Open();
    SetProgram(QStringLiteral("lade 1 ; eins\nend."));
    Window->Editor()->setCursorPosition(0, 0);
    // A blinking caret would make two shots of the same look differ.
    Window->Editor()->SendScintilla(Sci::SCI_SETCARETSTYLE, Sci::CARETSTYLE_INVISIBLE);
    const TColourScheme light = ColoursFor(QApplication::palette());
    ASSERT_FALSE(light.Dark) << "the tests start on a light palette";
    const QImage lightValues = Shot(Window->ValueView());
    const QImage lightEditor = Shot(Window->Editor());
    // The line height is kept to prove later that switching palettes changes no font metrics.
    const long lineHeight = Window->Editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0);
    // On the light palette the caret line has the fixed colour (255, 255, 225), while plain lines
    // take the palette's Base colour.
    EXPECT_EQ(EditorPixel(0), QColor(255, 255, 225));
    EXPECT_EQ(EditorPixel(1), QApplication::palette().color(QPalette::Base));

    // On the dark palette, the scheme derived from the installed palette must reach the caret
    // line, the paper and the highlighter styles.
    Choose("ColoursDark");
    const TColourScheme dark = ColoursFor(QApplication::palette());
    ASSERT_TRUE(dark.Dark);
    EXPECT_EQ(EditorPixel(0), dark.CaretLine);
    EXPECT_EQ(EditorPixel(1), dark.Paper);
    EXPECT_EQ(Window->Editor()->Highlighter()->color(TQuarnelHighlighter::Comment), dark.Comment);
    EXPECT_EQ(Window->Editor()->Highlighter()->color(TQuarnelHighlighter::Number), dark.Number);
    // The gutter is flat and dark, its numbers light.
    const QImage gutter = Shot(Window->Editor()->viewport());
    // The sample sits at x 1 near the viewport's bottom, below the two lines of text, so it shows
    // the gutter paper rather than a line number.
    EXPECT_EQ(QColor(gutter.pixel(1, gutter.height() - 3)), dark.GutterPaper);
    // The value list takes the dark palette; the console stays light on black.
    const QImage values = Shot(Window->ValueView()->viewport());
    // A pixel near the bottom right of the value list, below its rows, must be dark, with a gray
    // level under 60.
    EXPECT_LT(qGray(values.pixel(values.width() - 5, values.height() - 5)), 60);
    // The console keeps black and light gray whichever colour choice is made.
    EXPECT_EQ(Window->Console()->palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(Window->Console()->palette().color(QPalette::Text), QColor(192, 192, 192));

    // A jump to an error line is red in its dark form, until the caret moves.
    Window->ErrorList()->addItem(QStringLiteral("Fehler [Zeile: 1]"));
    Window->ErrorList()->setCurrentRow(0);
    Window->JumpToErrorLine();
    EXPECT_EQ(EditorPixel(1), dark.ErrorLine);

    // Back on the light palette, everything looks exactly as before: the
    // colours and the fonts, so no line moves by a pixel.
    Window->Editor()->setCursorPosition(0, 0);
    // Both the explicit light choice and the system choice must reproduce the first shots pixel
    // for pixel, with equal line heights and the comment colour (0, 128, 0).
    for (const char* choice : {"ColoursLight", "ColoursSystem"}) {
        Choose(choice);
        EXPECT_EQ(Window->Editor()->SendScintilla(Sci::SCI_TEXTHEIGHT, 0), lineHeight) << choice;
        EXPECT_EQ(FirstDifference(Shot(Window->Editor()), lightEditor), "gleich") << choice;
        EXPECT_EQ(EditorPixel(0), QColor(255, 255, 225)) << choice;
        EXPECT_EQ(EditorPixel(1), QApplication::palette().color(QPalette::Base)) << choice;
        EXPECT_EQ(Window->Editor()->Highlighter()->color(TQuarnelHighlighter::Comment),
                  QColor(0, 128, 0));
        EXPECT_EQ(FirstDifference(Shot(Window->ValueView()), lightValues), "gleich") << choice;
    }
    // System was the last choice, and the colour actions behave as one exclusive group, so System
    // alone is checked.
    EXPECT_TRUE(Action("ColoursSystem")->isChecked());
}

TEST_F(ViewTest, DesignedColoursAreDistinctAndReadable) {
    // Contrast as WCAG defines it, from relative luminance.
    auto luminance = [](const QColor& c) {
        // Turns an 8-bit channel into linear light: small values are scaled linearly, larger ones
        // follow the 2.4 power curve.
        auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // Green weighs most and blue least in perceived brightness.
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    auto contrast = [&](const QColor& a, const QColor& b) {
        const double la = luminance(a), lb = luminance(b);
        // Adding 0.05 keeps the ratio finite on black. Black on white gives (1 + 0.05) / (0 +
        // 0.05) = 21, the maximum; two equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // Both designed palettes are checked through ColoursFor without being applied, so this test
    // opens no window.
    for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
        const TColourScheme s = ColoursFor(palette);
        const std::string name = s.Dark ? "dark" : "light";
        // Text needs a ratio of at least 7 on every background a code line can have; comments and
        // numbers need at least 4.
        for (const QColor& line : {s.Paper, s.CaretLine, s.ExecutingLine}) {
            EXPECT_GE(contrast(s.Text, line), 7.0)
                << name << " text on " << line.name().toStdString();
            EXPECT_GE(contrast(s.Comment, line), 4.0) << name;
            EXPECT_GE(contrast(s.Number, line), 4.0) << name;
        }
        EXPECT_GE(contrast(s.ChangedValueText, s.ChangedValue), 7.0) << name;
        // The five line backgrounds must differ pairwise. With j starting after i, each of the 10
        // pairs is compared once.
        const QColor lines[] = {s.Paper, s.CaretLine, s.ErrorLine, s.ExecutingLine, s.Selection};
        for (std::size_t i = 0; i < std::size(lines); ++i) {
            for (std::size_t j = i + 1; j < std::size(lines); ++j) {
                EXPECT_NE(lines[i], lines[j]) << name << " line colours " << i << " and " << j;
            }
        }
        EXPECT_NE(s.Breakpoint, s.Paper);
    }
}

TEST_F(ViewTest, TheWindowRemembersItsViewBetweenStarts) {
    Open();
    Window->resize(800, 600);
    Window->Zoom().SetSteps(3);
    auto* pages = Window->findChild<QSplitter*>(QStringLiteral("PageSplitter"));
    pages->setSizes({300, 150});
    // The sizes are read back because a splitter fits requested sizes to its actual space. The
    // test compares with what it took, not with 300 and 150.
    const QList<int> pageSizes = pages->sizes();
    Choose("ColoursDark");
    QApplication::processEvents();
    // The window must accept closing; the restart then goes through reset and Open.
    ASSERT_TRUE(Window->close());
    Window.reset();
    // Setting the palette back to the system choice means the dark palette after reopening can
    // only come from the stored choice.
    ApplyColourChoice(TColourChoice::System);

    Open();
    EXPECT_EQ(Window->size(), QSize(800, 600));
    EXPECT_EQ(Window->Zoom().Steps(), 3);
    EXPECT_EQ(Window->Editor()->SendScintilla(Sci::SCI_GETZOOM), 3);
    EXPECT_EQ(Window->findChild<QSplitter*>(QStringLiteral("PageSplitter"))->sizes(), pageSizes);
    EXPECT_TRUE(Action("ColoursDark")->isChecked());
    EXPECT_TRUE(IsDark(QApplication::palette()));
}

TEST_F(ViewTest, AValueListRememberedTooNarrowComesBackWhole) {
    Open();
    // The value pane is squeezed to 30 pixels before closing. Reopening must widen it to at least
    // the value view's FittingWidth instead of restoring the 30.
    Window->findChild<QSplitter*>(QStringLiteral("ConsolePage"))->setSizes({700, 30});
    ASSERT_TRUE(Window->close());
    Window.reset();
    Open();
    EXPECT_GE(Window->findChild<QSplitter*>(QStringLiteral("ConsolePage"))->sizes().value(1),
              Window->ValueView()->FittingWidth());
}

TEST_F(ViewTest, LeavingInPresentationModeRemembersTheWindowFromBefore) {
    Open();
    // The size and zoom are set before the mode is entered. Neither the full-screen size nor the
    // mode's zoom may be what is remembered.
    Window->resize(620, 430);
    Window->Zoom().SetSteps(1);
    QApplication::processEvents();
    Action("Presentation")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Window->windowState() & Qt::WindowFullScreen);
    ASSERT_TRUE(Window->close());
    Window.reset();
    // Once the window is gone, the remembered zoom is 1, the one from before the mode.
    EXPECT_EQ(TZoom::Remembered(), 1);

    Open();
    EXPECT_EQ(Window->size(), QSize(620, 430));
    // The reopened window is neither full screen nor maximized, and the mode is off.
    EXPECT_FALSE(Window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized));
    EXPECT_FALSE(Action("Presentation")->isChecked());
}

TEST_F(ViewTest, CodeConsoleAndValuesSideBySide) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\ndata 3\nend."));
    auto onScreen = [](QWidget* widget) {
        // A widget counts as on screen only if it is visible and has a non-empty visible region,
        // so a widget on a hidden page fails.
        return widget->isVisible() && !widget->visibleRegion().isEmpty();
    };
    auto allOnScreen = [&] {
        QApplication::processEvents();
        return onScreen(Window->Editor()) && onScreen(Window->Console()) &&
               onScreen(Window->ValueView());
    };
    // The designed layout holds at start: two pages.
    EXPECT_TRUE(Action("PagesLayout")->isChecked());
    // In the pages layout the editor and the console sit on different pages, so the three never
    // show at once.
    EXPECT_FALSE(allOnScreen());

    Choose("SideBySideLayout");
    EXPECT_TRUE(allOnScreen());
    // Side by side, tab 1 is hidden because the console already shows beside the code.
    EXPECT_FALSE(Window->Pages()->isTabVisible(1)) << "no page of its own for the console";
    // Nothing that brings the console forward hides the code.
    struct TCase {
        Qt::Key Key;
        const char* Seen; // the accumulator after the key
    };
    const TCase cases[] = {{Qt::Key_F8, "1"}, {Qt::Key_F8, "2"}, {Qt::Key_F12, "2"},
                           {Qt::Key_F6, "3"}, {Qt::Key_F9, "3"}, {Qt::Key_F12, "3"}};
    for (const TCase& c : cases) {
        // Keys go to whichever widget has focus, because F12 moves focus between the panes. The
        // accumulator goes 1, 2, 2, 3, 3, 3, while page 0 stays current throughout.
        QTest::keyClick(QApplication::focusWidget(), c.Key);
        EXPECT_EQ(Window->Pages()->currentIndex(), 0) << "after key " << c.Key;
        EXPECT_TRUE(allOnScreen()) << "after key " << c.Key;
        EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QString::fromLatin1(c.Seen));
    }
    // While paused, the executing line and its values are in view together.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    // Paused after this F8, the run marks an executing line, which must still be in view next to
    // the values.
    EXPECT_GE(Window->RunMarks().ExecutingLine(), 0);
    EXPECT_TRUE(allOnScreen());
    // F12 takes the keys from one pane to the other.
    Window->Editor()->setFocus();
    QTest::keyClick(Window->Editor(), Qt::Key_F12);
    EXPECT_EQ(QApplication::focusWidget(), Window->Console());
    QTest::keyClick(Window->Console(), Qt::Key_F12);
    EXPECT_TRUE(Window->Editor()->hasFocus());
    // From the Tests page, a step comes back to the one page with the console.
    Window->Pages()->setCurrentIndex(2);
    Do("Step");
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);

    // Remembered for the next start.
    ASSERT_TRUE(Window->close());
    Window.reset();
    Open();
    EXPECT_TRUE(Action("SideBySideLayout")->isChecked());
    EXPECT_TRUE(allOnScreen());

    // And back to the designed pages, F12 switching between them again.
    Choose("PagesLayout");
    EXPECT_TRUE(Window->Pages()->isTabVisible(1));
    EXPECT_FALSE(allOnScreen());
    QTest::keyClick(Window->Editor(), Qt::Key_F12);
    EXPECT_EQ(Window->Pages()->currentIndex(), 1);
    EXPECT_TRUE(onScreen(Window->Console()) && onScreen(Window->ValueView()));
}

TEST_F(ViewTest, ValuesAndTheStepCountStayWhole) {
    Open();
    // Page 1 makes the value view visible, so its column widths are real.
    Window->Pages()->setCurrentIndex(1);
    TValueView* view = Window->ValueView();
    // Every column in view, and each cell's text whole in its column.
    auto whole = [&] {
        QApplication::processEvents();
        QStyleOptionViewItem option;
        option.initFrom(view);
        // Column 0 is skipped. For every other column, the delegate's preferred width for the
        // first-row cell must not exceed the column's width.
        for (int column = 1; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(0, column);
            if (view->itemDelegate()->sizeHint(option, cell).width() > view->columnWidth(column)) {
                return false;
            }
        }
        // There must also be no horizontal scrolling, and the header's total length must fit
        // inside the viewport.
        return !view->horizontalScrollBar()->isVisible() &&
               view->horizontalHeader()->length() <= view->viewport()->width();
    };
    // The third entry returns to BothNumbers after HexNumbers, so the columns must fit again after
    // a format change.
    for (const char* format : {"BothNumbers", "HexNumbers", "BothNumbers"}) {
        Choose(format);
        EXPECT_TRUE(whole()) << format;
    }
    for (int zoom : {2, 5}) {
        Window->Zoom().SetSteps(zoom);
        EXPECT_TRUE(whole()) << "zoom " << zoom;
    }
    // The zoom is reset, so the side-by-side check runs at the designed size.
    Window->Zoom().Reset();
    // Beside the editor too, where the console's pane is narrower.
    Choose("SideBySideLayout");
    EXPECT_TRUE(whole()) << "side by side";
    Choose("PagesLayout");

    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    // Running the program gives the steps panel a count to show.
    Do("Run");
    QLabel* steps = Window->StatusPanel(3);
    const QString counted = steps->text();
    ASSERT_TRUE(counted.startsWith(QStringLiteral("Schritte: "))) << counted.toStdString();
    auto fits = [steps] {
        QApplication::processEvents();
        // The panel's content width must hold the text's full advance in the panel's current font.
        return steps->contentsRect().width() >=
               steps->fontMetrics().horizontalAdvance(steps->text());
    };
    // The list ends at 0, so shrinking back after the largest zoom is checked too.
    for (int zoom : {1, 5, TZoom::kMaxSteps, 0}) {
        Window->Zoom().SetSteps(zoom);
        EXPECT_TRUE(fits()) << "zoom " << zoom;
    }
    QTest::keyClick(Window->Editor(), Qt::Key_F11);
    EXPECT_TRUE(fits()) << "presentation mode";
    // Presentation mode must not change the count shown.
    EXPECT_EQ(steps->text(), counted);
}

TEST_F(ViewTest, DisabledRunButtonsLookDisabled) {
    // The offscreen platform knows only our own icons; the window's theme
    // is installed with the system's.
    const QStringList iconPaths = QIcon::themeSearchPaths();
    // The system icon folder is added for this test and the original paths are put back at the
    // end.
    QIcon::setThemeSearchPaths(iconPaths + QStringList{QStringLiteral("/usr/share/icons")});
    Open();
    // How much an icon stands out from the window behind it.
    auto ink = [](const QPixmap& pixmap, const QColor& behind) {
        // ARGB32 lets each pixel's alpha be read.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Each pixel adds its gray distance from the window colour, weighted by opacity.
                // An opaque black pixel on a window of gray 200 adds 200, a half-transparent one
                // about 100, and a transparent one nothing.
                sum += qAlpha(pixel) / 255.0 * std::abs(qGray(pixel) - qGray(behind.rgb()));
            }
        }
        return sum;
    };
    for (const char* choice : {"ColoursLight", "ColoursDark"}) {
        Choose(choice);
        const QColor window = QApplication::palette().color(QPalette::Window);
        for (const char* name : {"Run", "Step", "Abort", "Continue", "RunToCursor", "Pause",
                                 "StepBack", "ToggleBreakpoint"}) {
            const QIcon icon = Action(name)->icon();
            ASSERT_FALSE(icon.isNull()) << name << ": the icon theme is missing";
            const double enabled = ink(icon.pixmap(24, QIcon::Normal), window);
            const double disabled = ink(icon.pixmap(24, QIcon::Disabled), window);
            // On the light and the dark palette alike, a disabled icon must carry less than half
            // the ink of the enabled one.
            EXPECT_LT(disabled, enabled / 2) << choice << ": " << name;
        }
    }
    QIcon::setThemeSearchPaths(iconPaths);
}

TEST_F(ViewTest, ARefusalLeavesThePanelsInView) {
    Open();
    Window->Editor()->setFocus();
    // The key event carries only text, with no key code, and the editor refuses the character.
    QKeyEvent omega(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u03A9"));
    QApplication::sendEvent(Window->Editor(), &omega);
    QApplication::processEvents();
    // The status message must name the refused character inside „“ quotes.
    EXPECT_TRUE(Window->StatusMessage().contains(QStringLiteral("\u201E\u03A9\u201C")));
    // The message must not push any of the kCount panels out of view.
    for (int i = 0; i < TStatusPanels::kCount; ++i) {
        EXPECT_TRUE(Window->StatusPanel(i)->isVisible()) << "panel " << i;
    }
    EXPECT_EQ(Window->StatusPanel(0)->text(), QStringLiteral("Zeile: 0  Spalte: 0"));
}

TEST_F(ViewTest, DamagedSettingsGiveTheDefaults) {
    // This is the file of the same settings store the window reads at start.
    const QString file = WorkbenchSettings().fileName();
    struct TCase {
        const char* What;
        std::function<void()> Damage;
    };
    // The folder is created in case it is missing, and Truncate replaces whatever the file held.
    auto write = [file](const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    };
    const TCase cases[] = {
        {"text that is no settings file",
         [&] { write("Dies ist keine Einstellungsdatei\n[[[\n=\n\\\n"); }},
        {"binary bytes", [&] { write(QByteArray("\x00\xff\xfe[Ansicht]\x00Zoom=\x01", 18)); }},
        {"a folder where the file belongs",
         [&] {
             // The file is removed and a directory is created under its name, so the path cannot
             // be opened as a file.
             QFile::remove(file);
             QDir().mkpath(file);
         }},
        {"values of the wrong kind",
         [&] {
             // Text stands where numbers or known names are expected, alongside a malformed byte
             // array, a malformed variant and a folder that does not exist.
             write("[Ansicht]\nZoom=sehr gross\nFarben=Lila\nAufteilung=quer\n[Fenster]\n"
                   "Geometrie=@ByteArray(xyz)\n"
                   "Leisten=42\n[Teiler]\nPageSplitter=@Variant(kaputt)\n[Dateien]\n"
                   "Ordner=/gibt/es/nicht\n");
         }},
        {"a zoom beyond the limits", [&] { write("[Ansicht]\nZoom=9999\n"); }},
    };
    for (const TCase& c : cases) {
        c.Damage();
        Open();
        // Only the out-of-range zoom keeps an effect: 9999 is clamped to kMaxSteps rather than
        // dropped. Every other case expects step 0, and the case is picked by the word "beyond" in
        // its description.
        const int expectedSteps = QByteArray(c.What).contains("beyond") ? TZoom::kMaxSteps : 0;
        EXPECT_EQ(Window->Zoom().Steps(), expectedSteps) << c.What;
        EXPECT_EQ(Window->size(), QSize(733, 524)) << c.What;
        EXPECT_TRUE(Action("ColoursSystem")->isChecked()) << c.What;
        EXPECT_TRUE(Action("PagesLayout")->isChecked()) << c.What;
        EXPECT_FALSE(IsDark(QApplication::palette())) << c.What;
        EXPECT_EQ(TWorkbenchSettings().LastFolder(), QString()) << c.What;
        EXPECT_GE(Window->ValueView()->height(), 1) << c.What;
        // The window is destroyed before the damage is removed; removeRecursively clears the
        // folder case and QFile::remove the file cases, so each case starts from nothing.
        Window.reset();
        QDir(file).removeRecursively();
        QFile::remove(file);
    }
}

// Each option pairs a menu action with the text the group's Effect must return once that action is
// chosen.
struct TMenuOption {
    const char* Action;
    QString Effect;
};

struct TMenuGroup {
    std::vector<TMenuOption> Options;
    // What the window shows of the group's choice.
    std::function<QString(TMainWindow&)> Effect;
};

// Each choice of the Ansicht menu: every option, picked, takes effect and comes
// back with the next start, checked alone in its group.
TEST_F(ViewTest, EveryMenuChoiceTakesEffectAndComesBackAfterARestart) {
    // Reads the text currently shown in the tempo box, found by its object name.
    auto tempoBox = [](TMainWindow& window) {
        return window.findChild<QComboBox*>(QStringLiteral("TempoBox"))->currentText();
    };
    const TMenuGroup groups[] = {
        {{{"HexNumbers", "$00000000 in 2 Spalten"},
          {"BothNumbers", "0 in 3 Spalten"},
          {"DecimalNumbers", "0 in 2 Spalten"}},
         [](TMainWindow& window) {
             // For example, HexNumbers must show the accumulator as "$00000000" with 2 columns,
             // and BothNumbers "0" with 3 columns.
             return window.ValueModel()->Value(TValueModel::kAccumulatorRow) +
                    QStringLiteral(" in %1 Spalten").arg(window.ValueModel()->columnCount());
         }},
        {{{"Tempo1", "1/s 1"},
          {"Tempo2", "2/s 2"},
          {"Tempo5", "5/s 5"},
          {"Tempo10", "10/s 10"},
          {"Tempo25", "25/s 25"},
          {"TempoMax", "maximal 0"}},
         [tempoBox](TMainWindow& window) {
             // Joins the box's text with the run control's tempo number; TempoMax must give
             // "maximal" and 0.
             return tempoBox(window) + QLatin1Char(' ') +
                    QString::number(window.RunControl().Tempo());
         }},
        {{{"ColoursDark", "dunkel"}, {"ColoursLight", "hell"}, {"ColoursSystem", "hell"}},
         [](TMainWindow&) {
             // System yields "hell" because the tests run on a light palette.
             return QString::fromLatin1(IsDark(QApplication::palette()) ? "dunkel" : "hell");
         }},
        {{{"SideBySideLayout", "ohne Console-Seite"}, {"PagesLayout", "mit Console-Seite"}},
         [](TMainWindow& window) {
             return QString::fromLatin1(window.Pages()->isTabVisible(1) ? "mit Console-Seite"
                                                                        : "ohne Console-Seite");
         }},
    };
    Open();
    // Each group ends on its last option, and that option stays chosen while the later groups run.
    for (const TMenuGroup& group : groups) {
        for (const TMenuOption& chosen : group.Options) {
            Action(chosen.Action)->trigger();
            EXPECT_EQ(group.Effect(*Window), chosen.Effect) << chosen.Action;
            // Destroying and reopening the window means the choice can only come back from the
            // stored settings.
            Window.reset();
            Open();
            EXPECT_EQ(group.Effect(*Window), chosen.Effect)
                << chosen.Action << " nach dem Neustart";
            for (const TMenuOption& other : group.Options) {
                // Comparing addresses makes exactly one option per group checked, the chosen one;
                // all the others must be unchecked.
                EXPECT_EQ(Action(other.Action)->isChecked(), &other == &chosen)
                    << other.Action << " nach " << chosen.Action;
            }
        }
    }
}

} // namespace
} // namespace quarnel::test
