#pragma once
// Every colour the workbench paints with, designed once for a light and once
// for a dark palette. A widget picks the set that fits its own palette, so a
// change of the desktop's colours or of the user's choice reaches it as an
// ordinary palette change.

#include <QColor>
#include <QPalette>

namespace quarnel {

struct TColourScheme {
    bool Dark = false;
    // The editor: text, paper and the highlighter's colours.
    QColor Text, Paper, Comment, Number;
    // Line backgrounds: the caret's line, the line an error-list jump went
    // to, the line a paused run executes next, and selected text.
    QColor CaretLine, ErrorLine, ExecutingLine, Selection, SelectionText;
    // The gutter; on a light palette its paper is a gradient from Paper to
    // GutterEnd, on a dark one it is flat GutterPaper.
    QColor GutterText, GutterPaper, GutterEnd;
    QColor Breakpoint;
    // A value-list row the last step wrote.
    QColor ChangedValue, ChangedValueText;
    // The Tests page: a passed and a failed case, a differing output line.
    QColor Passed, Failed, Mismatch;
    // The console is light on black in both.
    QColor ConsolePaper, ConsoleText;
};

// Whether a palette shows light text on dark ground.
bool IsDark(const QPalette& palette);
// Whether a palette is the high-contrast one: white on pure black.
bool IsHighContrast(const QPalette& palette);

// The set for a palette. The light set takes text, paper and gutter from the
// palette itself, as the workbench always did.
TColourScheme ColoursFor(const QPalette& palette);

// Window palettes for "Hell" on a dark desktop and "Dunkel" on a light one.
QPalette LightPalette();
QPalette DarkPalette();
// White and bright colours on black, every pair at least WCAG AA.
QPalette ContrastPalette();

// "Hell", "Dunkel", "Hoher Kontrast" or "System" (the desktop's palette).
enum class TColourChoice { Light, Dark, System, Contrast };

// Gives the whole application the palette of the choice, at once.
void ApplyColourChoice(TColourChoice choice);

} // namespace quarnel
