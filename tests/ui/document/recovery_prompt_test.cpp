// The real restore question on a real X server: once it is answered, the
// window has the keys, so its menus and function keys work without a click.

#include "document/recovery.h"
#include "window/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

TEST(RecoveryPrompt, TheWindowHasTheKeysAfterTheAnswer) {
    for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        const QString folder = TRecovery::Folder();
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(folder + QStringLiteral("/alt.json"),
                  R"({"file": "", "written": "2026-01-02T03:04:05", "encoding": "windows-1252",
                      "lineBreak": "lf"})");
        WriteFile(folder + QStringLiteral("/alt.txt"), "data 42\nend.");

        TMainWindow window(QStringLiteral("/nonexistent/Syntax.ini"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        bool answered = false;
        QTimer::singleShot(200, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(box->button(answer), Qt::LeftButton);
            answered = true;
        });
        window.Recovery().OfferCopies();
        EXPECT_TRUE(answered);
        // Activation travels through the X server.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 3000))
            << "answer " << answer;
        QDir(folder).removeRecursively();
    }
}

} // namespace
} // namespace quarnel
