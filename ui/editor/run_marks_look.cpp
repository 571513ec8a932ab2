/*
 * Draws the breakpoint circle and the execution arrow as images sized from the editor's line
 * height and installs them as Scintilla markers. ApplyLook runs at construction and on each colour
 * or zoom change: it redraws both images, sets the symbol margin to their width and sets the
 * executing line's background colour. ShowCaretLineUnlessExecuting hides the caret-line highlight
 * while the caret stands on the executing line.
 */
#include "editor/run_marks_look.h"

#include "common/colour_scheme.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quarnel {

QColor ArrowColour(bool dark) {
    return dark ? QColor(96, 224, 96) : QColor(0, 150, 0);
}

TMarkImages DrawMarkImages(int lineHeight, const QColor& breakpoint, const QColor& arrow) {
    // For a line height of 14: height 14, width max(16, 21) = 21, outline 1.
    const int height = std::max(8, lineHeight);
    TMarkImages images;
    images.Width = std::max(16, height * 3 / 2);
    const qreal w = images.Width;
    const qreal h = height;

    auto canvas = [&] {
        QImage image(images.Width, height, QImage::Format_ARGB32);
        // A transparent fill lets the margin show around the shapes.
        image.fill(Qt::transparent);
        return image;
    };
    const qreal outline = std::max<qreal>(1.0, h / 14);

    images.Breakpoint = canvas();
    {
        QPainter painter(&images.Breakpoint);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(breakpoint.darker(140), outline));
        painter.setBrush(breakpoint);
        const qreal radius = std::min(0.32 * h, 0.24 * w);
        // Radius min(0.32h, 0.24w), 4.48 for the example, centred at 27% of the width, about 5.7.
        painter.drawEllipse(QPointF(0.27 * w, h / 2), radius, radius);
    }

    images.Arrow = canvas();
    {
        QPainter painter(&images.Arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(arrow.darker(150), outline));
        painter.setBrush(arrow);
        // The arrow spans half the width up to 97% of it, 10.5 to about 20.4 in the example, so it
        // sits right of the circle.
        const qreal left = 0.5 * w, neck = 0.72 * w, tip = 0.97 * w;
        const qreal mid = h / 2, shaft = 0.16 * h, head = 0.36 * h;
        QPainterPath path;
        path.moveTo(left, mid - shaft);
        path.lineTo(neck, mid - shaft);
        path.lineTo(neck, mid - head);
        path.lineTo(tip, mid);
        path.lineTo(neck, mid + head);
        path.lineTo(neck, mid + shaft);
        path.lineTo(left, mid + shaft);
        path.closeSubpath();
        painter.drawPath(path);
    }
    return images;
}

void TRunMarks::ApplyLook() {
    // Colours come from the editor's current palette, so a change between light and dark is picked
    // up on the next call.
    const TColourScheme colours = ColoursFor(FEditor->palette());
    const TMarkImages images =
        DrawMarkImages(FEditor->textHeight(0), colours.Breakpoint, ArrowColour(colours.Dark));
    FEditor->setMarginWidth(kSymbolMargin, images.Width);
    FEditor->markerDefine(images.Breakpoint, kBreakpointMarker);
    FEditor->markerDefine(images.Arrow, kArrowMarker);
    FEditor->setMarkerBackgroundColor(colours.ExecutingLine, kBackgroundMarker);
}

// Scintilla paints the caret line over every marker's background, so the
// executing line would vanish under the caret (always after Bis Cursor
// ausführen): there the caret line gives way.
void TRunMarks::ShowCaretLineUnlessExecuting() {
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    const int executing = ExecutingLine();
    // The caret line is shown unless an executing mark exists and stands on the caret's line.
    const bool visible = executing < 0 || executing != line;
    // The current setting is read first, so frequent calls from caret moves change nothing when
    // the state already fits.
    if (FEditor->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE) != (visible ? 1 : 0)) {
        FEditor->setCaretLineVisible(visible);
    }
}

} // namespace quarnel
