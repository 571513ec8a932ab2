#pragma once
// The colours of what a run marks: the executing line, breakpoints and the
// values the last step changed, each designed for light and dark palettes.

#include <QColor>
#include <QPalette>

namespace quarnel {

inline bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Base).lightness() < 128;
}

// Apart from the caret line's pale yellow, the error jump's red and the
// selection's blue.
inline QColor ExecutingLineColour(const QPalette& palette) {
    return IsDark(palette) ? QColor(38, 84, 48) : QColor(198, 239, 196);
}

inline QColor ExecutingArrowColour(const QPalette& palette) {
    return IsDark(palette) ? QColor(96, 200, 110) : QColor(24, 128, 40);
}

inline QColor BreakpointColour(const QPalette& palette) {
    return IsDark(palette) ? QColor(232, 72, 72) : QColor(204, 20, 20);
}

inline QColor ChangedValueColour(const QPalette& palette) {
    return IsDark(palette) ? QColor(110, 84, 16) : QColor(255, 224, 130);
}

} // namespace quarnel
