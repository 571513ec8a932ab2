// The LICENSE file in the project root is the licence text the Info dialog
// shows, so the sources and the running program state the same terms.

#include "about/about_dialog.h"

#include <QFile>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(LicenseFile, IsTheTextTheInfoDialogShows) {
    QFile file(QStringLiteral(QUARNEL_SOURCE_DIR "/LICENSE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
    QString text = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    text.chop(1);

    TAboutDialog dialog;
    auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("LicenseText"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText().toStdString(), text.toStdString());
}

} // namespace
} // namespace quarnel
