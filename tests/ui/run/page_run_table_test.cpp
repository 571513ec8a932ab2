// The browser page enables its run commands from web/page/src/run-actions.json.
// That file must say what RunActionsFor says, state by state, so the page and
// the window never disagree on what a run allows.

#include "../window/workbench_fixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace quarnel {
namespace {

QJsonObject RowAsJson(const TRunActions& a) {
    return QJsonObject{
        {"run", a.Run},     {"checkSyntax", a.CheckSyntax}, {"step", a.Step},
        {"abort", a.Abort}, {"continue", a.Continue},       {"runToCursor", a.RunToCursor},
        {"pause", a.Pause}, {"stepBack", a.StepBack},       {"test", a.Test}};
}

TEST(PageRunTable, HoldsTheWindowsRowForEveryState) {
    QFile file(QStringLiteral(QUARNEL_SOURCE_DIR "/web/page/src/run-actions.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QJsonParseError error;
    const QJsonObject page = QJsonDocument::fromJson(file.readAll(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

    QJsonObject window;
    for (int i = 0; i <= static_cast<int>(TRunState::Closing); ++i) {
        const auto state = static_cast<TRunState>(i);
        window.insert(QLatin1String(RunStateName(state)), RowAsJson(RunActionsFor(state)));
    }
    // On a difference the whole table is printed, ready to replace the file.
    EXPECT_EQ(page, window) << QJsonDocument(window).toJson().toStdString();
}

} // namespace
} // namespace quarnel
