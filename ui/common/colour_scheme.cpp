/*
 * Derives the workbench's colour set from a palette and builds the window palettes for the light,
 * dark and high-contrast choices. ColoursFor first recognises the contrast palette by its exact
 * colours, then picks the light or dark set by comparing text and window lightness. The contrast
 * palette and the contrast colour set share constants, so once ApplyColourChoice installs that
 * palette, widgets asking ColoursFor get the matching set. ApplyColourChoice first learns whether
 * the desktop itself is dark, then installs a replacement palette only when the choice differs
 * from what the desktop already shows.
 */
#include "common/colour_scheme.h"

#include <QApplication>
#include <QStyle>

#include <initializer_list>

namespace quarnel {

namespace {

// DarkPalette and the dark colour set share these constants, so the editor's text, paper and
// selection match the window palette exactly.
const QColor kDarkWindow(45, 45, 48);
const QColor kDarkBase(30, 30, 30);
const QColor kDarkButton(53, 53, 56);
const QColor kDarkText(220, 220, 220);
const QColor kDarkDisabled(127, 127, 127);
const QColor kDarkHighlight(38, 79, 120);
// IsHighContrast compares Window, Base and WindowText with these exact values, so ContrastPalette
// is recognised only while it uses these same constants for those roles.
const QColor kContrastGround(0, 0, 0);
const QColor kContrastText(255, 255, 255);
const QColor kContrastDisabled(150, 150, 150);
const QColor kContrastHighlight(0, 255, 255);

// For readers who need strong contrast: every text at least 4.5:1 against
// every ground it is drawn on (WCAG AA), marks at least 3:1 against the
// margin. The line backgrounds stay dark, so that every coloured word keeps
// its contrast on them; the arrow and the circle in the margin carry what
// they mean.
TColourScheme ContrastColours() {
    TColourScheme s;
    s.Dark = true;
    s.Text = kContrastText;
    s.Paper = kContrastGround;
    s.Comment = QColor(110, 235, 110);
    s.Number = QColor(100, 220, 255);
    s.CaretLine = QColor(48, 48, 0);
    s.ErrorLine = QColor(130, 0, 0);
    s.ExecutingLine = QColor(0, 70, 0);
    s.Selection = kContrastHighlight;
    s.SelectionText = kContrastGround;
    s.GutterText = kContrastText;
    s.GutterPaper = QColor(24, 24, 24);
    s.GutterEnd = s.GutterPaper;
    s.Breakpoint = QColor(255, 90, 90);
    s.ChangedValue = QColor(255, 255, 0);
    s.ChangedValueText = kContrastGround;
    s.Passed = QColor(110, 235, 110);
    s.Failed = QColor(255, 120, 120);
    s.Mismatch = QColor(100, 0, 0);
    s.ConsolePaper = kContrastGround;
    s.ConsoleText = kContrastText;
    return s;
}

} // namespace

// All three roles must match; a palette with a black window but grey text, for instance, is not
// taken for the contrast one.
bool IsHighContrast(const QPalette& palette) {
    return palette.color(QPalette::Window) == kContrastGround &&
           palette.color(QPalette::Base) == kContrastGround &&
           palette.color(QPalette::WindowText) == kContrastText;
}

// Relative, not absolute: the dark palette's text at lightness 220 on a window at 45 counts as
// dark; the contrast palette, 255 on 0, counts as dark too.
bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

TColourScheme ColoursFor(const QPalette& palette) {
    // This test must come before IsDark, because the contrast palette would also pass IsDark and
    // get the ordinary dark set.
    if (IsHighContrast(palette)) {
        return ContrastColours();
    }
    TColourScheme s;
    // Set before the branch, so the light and dark sets share the console colours; the contrast
    // set chooses its own.
    s.ConsolePaper = QColor(0, 0, 0);
    s.ConsoleText = QColor(192, 192, 192);
    // The light set takes text, paper, selection and gutter from the palette itself, so a
    // desktop's own light palette carries into the editor.
    if (!IsDark(palette)) {
        s.Text = palette.color(QPalette::Text);
        s.Paper = palette.color(QPalette::Base);
        s.Comment = QColor(0, 128, 0);
        s.Number = QColor(0, 0, 255);
        s.CaretLine = QColor(255, 255, 225);
        s.ErrorLine = QColor(255, 0, 0);
        s.ExecutingLine = QColor(220, 243, 224);
        s.Selection = palette.color(QPalette::Highlight);
        s.SelectionText = palette.color(QPalette::HighlightedText);
        s.GutterText = palette.color(QPalette::Text);
        s.GutterPaper = palette.color(QPalette::Base);
        s.GutterEnd = palette.color(QPalette::Button);
        s.Breakpoint = QColor(204, 0, 0);
        s.ChangedValue = QColor(255, 236, 150);
        s.ChangedValueText = QColor(0, 0, 0);
        s.Passed = QColor(0, 128, 0);
        s.Failed = QColor(192, 0, 0);
        s.Mismatch = QColor(255, 220, 220);
        return s;
    }
    // Contrast of text on paper stays above 7:1, of the coloured words above
    // 4.5:1; the line backgrounds differ in hue, so none is taken for another.
    s.Dark = true;
    s.Text = kDarkText;
    s.Paper = kDarkBase;
    s.Comment = QColor(118, 190, 112);
    s.Number = QColor(125, 175, 255);
    s.CaretLine = QColor(56, 54, 36);
    s.ErrorLine = QColor(130, 28, 28);
    s.ExecutingLine = QColor(28, 78, 46);
    s.Selection = kDarkHighlight;
    s.SelectionText = QColor(255, 255, 255);
    s.GutterText = QColor(150, 150, 150);
    s.GutterPaper = QColor(40, 40, 43);
    s.GutterEnd = s.GutterPaper;
    s.Breakpoint = QColor(240, 84, 84);
    s.ChangedValue = QColor(88, 64, 10);
    s.ChangedValueText = QColor(255, 232, 170);
    s.Passed = QColor(118, 190, 112);
    s.Failed = QColor(240, 110, 110);
    s.Mismatch = QColor(92, 36, 36);
    return s;
}

// Used for "Hell" on a dark desktop; the current style's standard palette is taken unless that
// palette is itself dark.
QPalette LightPalette() {
    // The palette Qt's own Fusion style is designed with.
    QPalette palette = QApplication::style()->standardPalette();
    if (IsDark(palette)) {
        // A palette built from a single light grey button colour, with Qt deriving the other roles
        // from it.
        palette = QPalette(QColor(239, 239, 239));
    }
    return palette;
}

namespace {

struct TRoleColour {
    QPalette::ColorRole Role;
    QColor Colour;
};

// A palette of the given colours, its disabled texts in their own colour.
QPalette MakePalette(std::initializer_list<TRoleColour> colours, const QColor& disabled) {
    // setColor without a colour group sets the role in every group, so active, inactive and
    // disabled share each colour until the second loop overrides disabled text.
    QPalette p;
    for (const TRoleColour& entry : colours) {
        p.setColor(entry.Role, entry.Colour);
    }
    // Only these three text roles get the disabled colour; every other role keeps the same colour
    // in the Disabled group.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

} // namespace

QPalette DarkPalette() {
    return MakePalette({{QPalette::Window, kDarkWindow},
                        {QPalette::WindowText, kDarkText},
                        {QPalette::Base, kDarkBase},
                        {QPalette::AlternateBase, kDarkWindow},
                        {QPalette::Text, kDarkText},
                        {QPalette::Button, kDarkButton},
                        {QPalette::ButtonText, kDarkText},
                        {QPalette::BrightText, QColor(255, 110, 110)},
                        {QPalette::Highlight, kDarkHighlight},
                        {QPalette::HighlightedText, QColor(255, 255, 255)},
                        {QPalette::ToolTipBase, QColor(60, 60, 64)},
                        {QPalette::ToolTipText, kDarkText},
                        {QPalette::PlaceholderText, kDarkDisabled},
                        {QPalette::Link, QColor(110, 165, 255)},
                        {QPalette::LinkVisited, QColor(180, 140, 255)},
                        {QPalette::Light, QColor(75, 75, 80)},
                        {QPalette::Midlight, QColor(64, 64, 68)},
                        {QPalette::Mid, QColor(40, 40, 42)},
                        {QPalette::Dark, QColor(25, 25, 26)},
                        {QPalette::Shadow, QColor(0, 0, 0)}},
                       kDarkDisabled);
}

QPalette ContrastPalette() {
    // Frames and bevels (Light .. Dark) stay visible lines on black.
    return MakePalette({{QPalette::Window, kContrastGround},
                        {QPalette::WindowText, kContrastText},
                        {QPalette::Base, kContrastGround},
                        {QPalette::AlternateBase, kContrastGround},
                        {QPalette::Text, kContrastText},
                        {QPalette::Button, kContrastGround},
                        {QPalette::ButtonText, kContrastText},
                        {QPalette::BrightText, kContrastText},
                        {QPalette::Highlight, kContrastHighlight},
                        {QPalette::HighlightedText, kContrastGround},
                        {QPalette::ToolTipBase, kContrastGround},
                        {QPalette::ToolTipText, kContrastText},
                        {QPalette::PlaceholderText, kContrastDisabled},
                        {QPalette::Link, QColor(100, 220, 255)},
                        {QPalette::LinkVisited, QColor(230, 170, 255)},
                        {QPalette::Light, QColor(200, 200, 200)},
                        {QPalette::Midlight, QColor(160, 160, 160)},
                        {QPalette::Mid, QColor(130, 130, 130)},
                        {QPalette::Dark, QColor(110, 110, 110)},
                        {QPalette::Shadow, kContrastGround}},
                       kContrastDisabled);
}

void ApplyColourChoice(TColourChoice choice) {
    // The desktop's own palette is what an empty one resolves to; setting
    // it also lets Qt follow the desktop again when its colours change.
    QPalette wanted;
    // Whether the desktop's own palette is dark, whatever choice is in effect now.
    const bool desktopDark = [] {
        const bool wasSet = QCoreApplication::testAttribute(Qt::AA_SetPalette);
        // With no application palette set, the current one already is the desktop's and can be
        // tested as it is.
        if (!wasSet) {
            return IsDark(QApplication::palette());
        }
        // Setting an empty palette drops the earlier choice, so the palette read next is the
        // desktop's again.
        QApplication::setPalette(QPalette());
        return IsDark(QApplication::palette());
    }();
    // Contrast always installs its palette; Dark on a light desktop and Light on a dark one
    // install theirs. System, Dark on a dark desktop and Light on a light one leave wanted empty,
    // e.g. Dark with the desktop already dark keeps the desktop's palette.
    if (choice == TColourChoice::Contrast) {
        wanted = ContrastPalette();
    } else if (choice == TColourChoice::Dark && !desktopDark) {
        wanted = DarkPalette();
    } else if (choice == TColourChoice::Light && desktopDark) {
        wanted = LightPalette();
    }
    // An empty palette here hands the application back to the desktop's palette.
    QApplication::setPalette(wanted);
}

} // namespace quarnel
