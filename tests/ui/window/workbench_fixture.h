#pragma once
// The main window with its real widgets, opened on a syntax file of the
// test's own; start-up messages are recorded and save questions answered No.

#include "about/about_dialog.h"
#include "action_named.h"
#include "common/error_box.h"
#include "console/console.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "run/run_control.h"
#include "temp_dir.h"
#include "values/value_view.h"
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarnel {

// The state's name as the enum spells it.
inline const char* RunStateName(TRunState state) {
    static const char* const names[] = {"Idle",
                                        "Ended",
                                        "Running",
                                        "RunningAtTempo",
                                        "Replaying",
                                        "ReadingNumber",
                                        "Stepping",
                                        "PausedAfterStep",
                                        "PausedAtBreakpoint",
                                        "PausedByRequest",
                                        "PausedAfterStepBack",
                                        "PausedAtStart",
                                        "StepRefused",
                                        "Closing"};
    const auto index = static_cast<std::size_t>(state);
    return index < std::size(names) ? names[index] : "?";
}

// Failure messages name the state instead of showing its byte.
inline void PrintTo(TRunState state, std::ostream* os) {
    *os << RunStateName(state);
}

} // namespace quarnel

namespace quarnel::test {

// Start-up messages are recorded instead of shown in a modal box.
struct ErrorRecorder {
    ErrorRecorder() {
        TErrorBox::Show = [this](QWidget*, const QString& text) { Errors << text; };
        TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
    }
    ~ErrorRecorder() {
        TErrorBox::Show = [](QWidget*, const QString&) {};
    }
    QStringList Errors;
};

// Lets the event loop drive the window's run until it pauses, ends or the
// window closes; a prompt that no queued answer will meet ends the wait too.
// A run that goes on for 20 s is a fault of its own.
inline void WaitWhileExecuting(TMainWindow& window, const int* queuedAnswers = nullptr) {
    QTimer wake; // the loop looks again even when nothing else happens
    wake.start(10);
    QElapsedTimer clock;
    clock.start();
    auto prompting = [&] {
        return window.Console()->ReadPending() && !window.Console()->InputDone &&
               (!queuedAnswers || *queuedAnswers == 0);
    };
    while (Executing(window.RunControl().State()) && !prompting()) {
        if (clock.hasExpired(20000)) {
            ADD_FAILURE() << "the run neither paused nor ended";
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
}

class Workbench : public testing::Test {
protected:
    void Open(const std::string& syntaxText = "") {
        const QString syntax = syntaxText.empty()
                                   ? QString::fromStdString(Dir.File("fehlt.ini"))
                                   : QString::fromStdString(Dir.Write("Syntax.ini", syntaxText));
        Window = std::make_unique<TMainWindow>(syntax);
        Window->show();
        Window->activateWindow();
        QApplication::processEvents();
    }
    void SetProgram(const QString& text) { Window->Editor()->setText(text); }
    // The action of that object name; the product itself names actions by
    // TActionId.
    QAction* Action(const char* name) { return ActionNamed(*Window, name); }
    // Triggers a command and lets the run it starts go on until it pauses,
    // ends or waits at a prompt no queued answer meets.
    void Do(const char* name) {
        Action(name)->trigger();
        Settle();
    }
    void Settle(TMainWindow* window = nullptr) {
        WaitWhileExecuting(window ? *window : *Window, &QueuedAnswers);
    }
    // Run, Test, Step, Abort as "1"/"0".
    std::string States() {
        std::string s;
        for (const char* name : {"Run", "CheckSyntax", "Step", "Abort"}) {
            s += Action(name)->isEnabled() ? '1' : '0';
        }
        return s;
    }
    QStringList ConsoleLines() { return Window->Console()->toPlainText().split(QLatin1Char('\n')); }
    QStringList Errors() {
        QStringList items;
        for (int i = 0; i < Window->ErrorList()->count(); ++i) {
            items << Window->ErrorList()->item(i)->text();
        }
        return items;
    }
    QString Row(const QString& name) {
        for (int row = 0; row < Window->ValueModel()->rowCount(); ++row) {
            if (Window->ValueModel()->Name(row) == name) {
                return Window->ValueModel()->Value(row);
            }
        }
        return QStringLiteral("<keine Zeile>");
    }
    // Answers the number prompts in order, each once it is really asked,
    // however slowly the machine gets there; in the test's window unless
    // another is named.
    void TypeWhenAsked(const QStringList& answers, TMainWindow* window = nullptr) {
        window = window ? window : Window.get();
        auto* timer = new QTimer(window);
        auto pending = std::make_shared<QStringList>(answers);
        QueuedAnswers += answers.size();
        QObject::connect(timer, &QTimer::timeout, window, [this, window, timer, pending] {
            if (pending->isEmpty()) {
                timer->stop();
                return;
            }
            if (window->Console()->ReadPending() && !window->Console()->InputDone) {
                --QueuedAnswers;
                QTest::keyClicks(window->Console(), pending->takeFirst());
                QTest::keyClick(window->Console(), Qt::Key_Return);
            }
        });
        timer->start(5);
    }

    // Answers TypeWhenAsked still has to type.
    int QueuedAnswers = 0;
    ErrorRecorder Recorder;
    TempDir Dir;
    std::unique_ptr<TMainWindow> Window;
};

} // namespace quarnel::test
