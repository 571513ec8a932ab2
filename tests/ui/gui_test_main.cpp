// GoogleTest main for tests of the real widgets. They run headless on the
// offscreen platform unless a display platform is asked for explicitly.

#include "common/colour_scheme.h"
#include "common/workbench_settings.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every test starts as a first start would: nothing remembered, the
// desktop's colours. A test that changes them does not pass them on, also
// when several tests run in one process.
class TFreshStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        quarnel::WorkbenchSettings().clear();
        quarnel::ApplyColourChoice(quarnel::TColourChoice::System);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // What the workbench remembers (recent files, chosen test files) goes to
    // a folder of this process's own, never to the user's or another test's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    // Copies of unsaved work likewise.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TFreshStart);
    return RUN_ALL_TESTS();
}
