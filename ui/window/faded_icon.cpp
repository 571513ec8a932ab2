/*
 * Wraps an icon in an engine that draws every mode but Disabled straight from the wrapped icon,
 * and draws Disabled from the Normal pixmap turned grey with 35 % of its alpha. Sizes and names
 * also come from the Normal mode, so the faded form matches the enabled one in size.
 */
#include "window/faded_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace quarnel {

namespace {

// How much of a disabled picture still covers what lies behind it.
constexpr int kDisabledOpacityPercent = 35;

// Example: an opaque pixel (alpha 255) keeps 255 * 35 / 100 = 89 of its alpha in integer
// arithmetic; all three colour channels take its qGray value.
QPixmap Faded(const QPixmap& normal) {
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * kDisabledOpacityPercent / 100);
        }
    }
    QPixmap faded = QPixmap::fromImage(image);
    // Keeps the ratio, so a high-resolution pixmap still draws at the same logical size.
    faded.setDevicePixelRatio(normal.devicePixelRatio());
    return faded;
}

class TFadedDisabledEngine : public QIconEngine {
public:
    explicit TFadedDisabledEngine(const QIcon& icon) : Icon(icon) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (mode != QIcon::Disabled) {
            return Icon.pixmap(size, scale, mode, state);
        }
        return Faded(Icon.pixmap(size, scale, QIcon::Normal, state));
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // Uses the device's pixel ratio to get a sharp pixmap; a painter without a device falls
        // back to 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
        return Icon.actualSize(size, QIcon::Normal, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State state) override {
        return Icon.availableSizes(QIcon::Normal, state);
    }
    QString iconName() override { return Icon.name(); }
    bool isNull() override { return Icon.isNull(); }
    QString key() const override { return QStringLiteral("TFadedDisabledEngine"); }
    QIconEngine* clone() const override { return new TFadedDisabledEngine(Icon); }

private:
    QIcon Icon;
};

} // namespace

QIcon WithFadedDisabled(const QIcon& icon) {
    // A null icon is returned as it is, so actions without an icon remain null.
    if (icon.isNull()) {
        return icon;
    }
    return QIcon(new TFadedDisabledEngine(icon));
}

} // namespace quarnel
