#pragma once
// Contrast of the colours the window draws, computed as WCAG 2 defines it,
// so that every colour scheme can be checked instead of eyeballed.

#include "common/colour_scheme.h"

#include <QColor>
#include <QPalette>

#include <vector>

namespace quarnel {

// From 1 (the same colour) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// WCAG AA: text against its ground, and marks (the breakpoint, the arrow)
// against theirs.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

struct TColourPair {
    const char* What;
    QColor Front;
    QColor Ground;
    double Needed;
};

// Every pair of a colour and the ground it is drawn on in the window, for
// the scheme and the palette it belongs to.
std::vector<TColourPair> DrawnPairs(const TColourScheme& scheme, const QPalette& palette);

} // namespace quarnel
