/*
 * Measures colour contrast the usual sRGB relative-luminance way and lists the
 * foreground/background pairs the editor scheme and window palette draw, each with the minimum
 * ratio it must reach. Channel linearises, Luminance weights, ContrastRatio compares, and
 * DrawnPairs supplies the pairs to check.
 */
#include "access/colour_contrast.h"

#include "editor/run_marks_look.h"

#include <algorithm>
#include <cmath>

namespace quarnel {

namespace {

// Undoes the sRGB curve: 8-bit values up to about 10 scale linearly and brighter ones follow the
// 2.4 power, so 0 gives 0 and 255 gives 1.
double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Green weighs most in perceived brightness; white gives 1, black 0.
double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Channel(rgb.red()) + 0.7152 * Channel(rgb.green()) +
           0.0722 * Channel(rgb.blue());
}

} // namespace

// Lighter over darker, each plus 0.05, so argument order does not matter; the result runs from 1
// for equal colours to 21 for black on white (1.05 / 0.05).
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TColourPair> DrawnPairs(const TColourScheme& s, const QPalette& p) {
    std::vector<TColourPair> pairs;
    // The editor's words on each of its line backgrounds.
    const std::pair<const char*, QColor> grounds[] = {{"Papier", s.Paper},
                                                      {"Cursorzeile", s.CaretLine},
                                                      {"Fehlerzeile", s.ErrorLine},
                                                      {"ausgeführte Zeile", s.ExecutingLine}};
    // Three kinds of word on four backgrounds give twelve pairs.
    for (const auto& [ground, colour] : grounds) {
        (void)ground;
        pairs.push_back({"Text", s.Text, colour, kTextContrast});
        pairs.push_back({"Kommentar", s.Comment, colour, kTextContrast});
        pairs.push_back({"Zahl", s.Number, colour, kTextContrast});
    }
    // Worked out once and checked against both gutter backgrounds.
    const QColor arrow = ArrowColour(s.Dark);
    pairs.insert(
        pairs.end(),
        {
            {"Markierung", s.SelectionText, s.Selection, kTextContrast},
            {"Zeilennummer", s.GutterText, s.GutterPaper, kTextContrast},
            {"Zeilennummer am Rand", s.GutterText, s.GutterEnd, kTextContrast},
            {"Haltepunkt", s.Breakpoint, s.GutterPaper, kMarkContrast},
            {"Haltepunkt am Rand", s.Breakpoint, s.GutterEnd, kMarkContrast},
            {"Pfeil", arrow, s.GutterPaper, kMarkContrast},
            {"Pfeil am Rand", arrow, s.GutterEnd, kMarkContrast},
            {"geänderter Wert", s.ChangedValueText, s.ChangedValue, kTextContrast},
            {"bestanden", s.Passed, s.Paper, kTextContrast},
            {"nicht bestanden", s.Failed, s.Paper, kTextContrast},
            {"abweichende Zeile", s.Text, s.Mismatch, kTextContrast},
            {"Console", s.ConsoleText, s.ConsolePaper, kTextContrast},
            {"Fenstertext", p.color(QPalette::WindowText), p.color(QPalette::Window),
             kTextContrast},
            {"Feldtext", p.color(QPalette::Text), p.color(QPalette::Base), kTextContrast},
            {"Knopftext", p.color(QPalette::ButtonText), p.color(QPalette::Button), kTextContrast},
            {"Auswahl", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight),
             kTextContrast},
            {"Tipp", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase), kTextContrast},
        });
    return pairs;
}

} // namespace quarnel
