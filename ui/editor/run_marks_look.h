#pragma once
// How the run marks look: the markers' numbers and the pictures of the
// breakpoint and the arrow, drawn for the editor's line height so that they
// grow with the zoom.

#include <QColor>
#include <QImage>

namespace quarnel {

constexpr int kBreakpointMarker = 1;
constexpr int kArrowMarker = 2;
constexpr int kBackgroundMarker = 3;

struct TMarkImages {
    int Width = 0; // of the symbol margin
    QImage Breakpoint;
    QImage Arrow;
};

// The circle stands in the margin's left part and the arrow in its right
// part, so a paused breakpoint line shows both.
TMarkImages DrawMarkImages(int lineHeight, const QColor& breakpoint, const QColor& arrow);

// Green on light and on dark ground.
QColor ArrowColour(bool dark);

} // namespace quarnel
