// Drives the real workbench through one scenario for the accessibility-bus
// test: opens a program, then takes the steps given on the command line one
// after another, a moment apart, as a user at the keyboard would.
//   action:NAME    triggers the window's action
//   key:SEQUENCE   presses the keys, e.g. key:Ctrl+4
//   breakpoint:N   sets a breakpoint before line N
//   type:TEXT      types TEXT and Enter into the console once it asks
//   wait:MS        waits a while longer before the next step
// Every sentence told to the screen reader is also printed, for the log.

#include "access/announcer.h"
#include "access/workbench_access.h"
#include "common/error_box.h"
#include "console/console.h"
#include "console_probe.h"
#include "document/document.h"
#include "editor/run_marks.h"
#include "window/main_window.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <deque>

using namespace quarnel;

namespace {

constexpr int kStepGapMs = 400;

class TScenario : public QObject {
public:
    TScenario(TMainWindow& window, QStringList steps) : Window(window), Steps(std::move(steps)) {}

    void Next() {
        if (Steps.isEmpty()) {
            QTimer::singleShot(1500, qApp, &QApplication::quit);
            return;
        }
        const QString step = Steps.takeFirst();
        const QString kind = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        std::fprintf(stderr, "step %s\n", qPrintable(step));
        int gap = kStepGapMs;
        // The next step is planned first: an action may run a program that
        // only returns when a later step (Abort, typing) has ended it.
        if (kind == QLatin1String("wait")) {
            gap = arg.toInt();
        }
        QTimer::singleShot(gap, this, [this] { Next(); });
        if (kind == QLatin1String("action")) {
            Window.findChild<QAction*>(arg, Qt::FindDirectChildrenOnly)->trigger();
        } else if (kind == QLatin1String("key")) {
            QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget()
                                                           : static_cast<QWidget*>(&Window),
                               QKeySequence(arg));
        } else if (kind == QLatin1String("breakpoint")) {
            Window.RunMarks().ToggleBreakpoint(arg.toInt());
        } else if (kind == QLatin1String("type")) {
            TypeWhenAsked(arg);
        }
    }

private:
    void TypeWhenAsked(const QString& text) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timer, text] {
            TConsole* console = Window.Console();
            if (test::TConsoleProbe::AwaitsEnter(*console)) {
                timer->stop();
                timer->deleteLater();
                QTest::keyClicks(console, text);
                QTest::keyClick(console, Qt::Key_Return);
            }
        });
        timer->start(20);
    }

    TMainWindow& Window;
    QStringList Steps;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: announce_driver PROGRAM [STEP...]\n");
        return 2;
    }
    TErrorBox::Show = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    };
    TMainWindow window;
    window.show();
    window.activateWindow();
    QObject::connect(&window.Access().Announcer(), &TAnnouncer::announced,
                     [](const QString& sentence) {
                         std::fprintf(stderr, "told: %s\n", sentence.toUtf8().constData());
                     });
    window.Document().OpenFile(QString::fromLocal8Bit(argv[1]));
    QStringList steps;
    for (int i = 2; i < argc; ++i) {
        steps << QString::fromLocal8Bit(argv[i]);
    }
    TScenario scenario(window, steps);
    // The listener has seen the window come up before the first step.
    QTimer::singleShot(1000, &scenario, [&scenario] { scenario.Next(); });
    return app.exec();
}
