// The workbench on a real X server (Xvfb): the window is mapped and paints
// its menu, tool bar, editor and status bar, not an empty rectangle.

#include "common/error_box.h"
#include "window/main_window.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(Paint, WorkbenchWindowPaintsOnAnXServer) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "run this test under xvfb-run";
    TErrorBox::Show = [](QWidget*, const QString& text) { ADD_FAILURE() << text.toStdString(); };
    TMainWindow window(QStringLiteral("/nonexistent/Syntax.ini"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    const QImage shot =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // For a look at the window by eye: QUARNEL_SCREENSHOT=file.png
    if (const QString file = qEnvironmentVariable("QUARNEL_SCREENSHOT"); !file.isEmpty()) {
        shot.save(file);
    }
    ASSERT_GE(shot.width(), 700);
    ASSERT_GE(shot.height(), 500);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3) {
        for (int x = 0; x < shot.width(); x += 3) {
            colours.insert(shot.pixel(x, y));
        }
    }
    // Text, icons, frames and the caret line give many colours; an unpainted
    // window gives one or two.
    EXPECT_GT(colours.size(), 20);
}

} // namespace
} // namespace quarnel
