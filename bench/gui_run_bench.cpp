// The real main window (offscreen) running a long traced loop: its time
// beside `quarnel32-cli run` on the same program, with and without
// breakpoints, how fast an abort and a pause are answered, how long one step
// takes to show on the largest stack, and the peak memory of the process.

#include "access/run_narrator.h"
#include "access/workbench_access.h"
#include "common/error_box.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "quarnel_stack.h"
#include "run/run_control.h"
#include "window/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace {

// Six executed lines per iteration (see run_speed_bench.cpp).
QString CountingLoop(int iterations) {
    return QStringLiteral("data %1\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\n"
                          "go.0 :ende\ngoto :loop\n:ende\nend.\n")
        .arg(iterations);
}

// Processor time of the finished child processes, user and system.
double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Triggers a command and lets the event loop drive the run it starts until
// it pauses or ends, as the user's window would.
void Trigger(quarnel::TMainWindow& window, quarnel::TActionId id) {
    window.Actions()[id]->trigger();
    while (quarnel::Executing(window.RunControl().State())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

quarnel::TMainWindow& Window() {
    static quarnel::TMainWindow* window = [] {
        quarnel::TErrorBox::Show = [](QWidget*, const QString&) {};
        auto* w = new quarnel::TMainWindow(QStringLiteral("/nonexistent/Syntax.ini"));
        w->show();
        return w;
    }();
    return *window;
}

void WindowRun(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto& window = Window();
    window.Editor()->setText(CountingLoop(lines / 6));
    for (auto _ : state) {
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
    }
    state.counters["history MB"] = window.RunControl().History().MemoryBytes() / 1e6;
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak MB"] = PeakKilobytes() / 1024.0;
}

// The window's run as above, but without recording the history that Schritt
// zurück goes back in: what the recording costs.
void WindowRunUnrecorded(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto& window = Window();
    window.Editor()->setText(CountingLoop(lines / 6));
    auto& machine = window.Interpreter();
    auto* const history = machine.GetStepHistory();
    const auto* const written = machine.GetOutputLineCounter();
    machine.SetStepHistory(nullptr, nullptr);
    for (auto _ : state) {
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
    }
    machine.SetStepHistory(history, written);
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

// At 25 commands per second for 10 s: the rate the window really shows.
void TempoRate(benchmark::State& state) {
    auto& window = Window();
    window.Editor()->setText(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend.\n"));
    window.Actions()[quarnel::TActionId::Tempo25]->trigger();
    for (auto _ : state) {
        QElapsedTimer clock;
        double seconds = 0;
        QTimer::singleShot(10000, &window, [&] {
            seconds = clock.nsecsElapsed() / 1e9;
            window.Actions()[quarnel::TActionId::Pause]->trigger();
        });
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        clock.start();
        Trigger(window, quarnel::TActionId::Run);
        const auto executed = window.Interpreter().GetExecutedCount();
        state.SetIterationTime(seconds);
        state.counters["commands/s"] = executed / seconds;
        window.Actions()[quarnel::TActionId::Abort]->trigger();
        Trigger(window, quarnel::TActionId::Step);
    }
    window.Actions()[quarnel::TActionId::TempoMax]->trigger();
}

// The same loop with ten lines between its jump back and its end that never
// run; the second argument sets that many breakpoints on them.
void WindowRunStops(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int stops = static_cast<int>(state.range(1));
    auto& window = Window();
    QString program = QStringLiteral("data %1\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\n"
                                     "stor 0\ngo.0 :ende\ngoto :loop\n")
                          .arg(lines / 6);
    for (int i = 0; i < 10; ++i) {
        program += QStringLiteral("data %1\n").arg(i);
    }
    program += QStringLiteral(":ende\nend.\n");
    window.Editor()->setText(program);
    const int firstUnused = 10;
    for (int i = 0; i < stops; ++i) {
        window.RunMarks().ToggleBreakpoint(firstUnused + i);
    }
    for (auto _ : state) {
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
        if (window.Interpreter().GetExecutedCount() < static_cast<std::uint64_t>(lines / 2)) {
            const auto* errors = window.ErrorList();
            state.SkipWithError(
                (errors->count() ? errors->item(0)->text() : QStringLiteral("nothing"))
                    .toStdString()
                    .c_str());
            break;
        }
    }
    window.RunMarks().ClearBreakpoints();
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void CliRun(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const auto program = std::filesystem::temp_directory_path() / "quarnel-gui-bench-loop.txt";
    std::ofstream(program) << CountingLoop(lines / 6).toStdString();
    const std::string command =
        std::string(QUARNEL_CLI) + " run " + program.string() + " > /dev/null 2>&1";
    const double cpuBefore = ChildrenCpuMs();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("quarnel32-cli failed");
            break;
        }
    }
    // On a busy machine the processor time compares better with the
    // window's CPU column than the clock does.
    state.counters["CPU ms"] = (ChildrenCpuMs() - cpuBefore) / state.iterations();
    std::filesystem::remove(program);
}

// The milliseconds from a request to the moment the stopped run's values
// and console lines are written into the widgets, before they repaint.
class TStopClock {
public:
    explicit TStopClock(quarnel::TMainWindow& window) {
        QObject::connect(&window.RunControl(), &quarnel::TRunControl::executedCountChanged,
                         &Context, [this, &window] {
                             if (Clock.isValid() && Ms < 0 &&
                                 !quarnel::Executing(window.RunControl().State())) {
                                 Ms = Clock.nsecsElapsed() / 1e6;
                             }
                         });
    }
    void Start() { Clock.start(); }
    double Ms = -1;

private:
    QObject Context;
    QElapsedTimer Clock;
};

// From the Abort request to the end of the run, in an endless traced loop.
void AbortLatency(benchmark::State& state) {
    auto& window = Window();
    window.Editor()->setText(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend.\n"));
    double worstMs = 0;
    for (auto _ : state) {
        TStopClock sinceAbort(window);
        QTimer::singleShot(300, &window, [&] {
            sinceAbort.Start();
            window.Actions()[quarnel::TActionId::Abort]->trigger();
        });
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
        const double ms = sinceAbort.Ms;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst ms"] = worstMs;
    state.counters["peak MB"] = PeakKilobytes() / 1024.0;
}

// From the Anhalten request to the paused state, in an endless traced loop.
void PauseLatency(benchmark::State& state) {
    auto& window = Window();
    window.Editor()->setText(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend.\n"));
    double worstMs = 0;
    for (auto _ : state) {
        TStopClock sincePause(window);
        QTimer::singleShot(300, &window, [&] {
            sincePause.Start();
            window.Actions()[quarnel::TActionId::Pause]->trigger();
        });
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
        const double ms = sincePause.Ms;
        if (window.RunControl().State() != quarnel::TRunState::PausedByRequest) {
            state.SkipWithError("the run did not pause");
            break;
        }
        window.Actions()[quarnel::TActionId::Abort]->trigger();
        Trigger(window, quarnel::TActionId::Step); // ends the paused sequence
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst ms"] = worstMs;
}

// One Step of a paused sequence on a 100,000-line program with the largest
// stack, until the window has painted it: the executing-line mark and the
// changed-value highlight included. Every step pushes, which moves all cells.
void StepOnTheLargestStack(benchmark::State& state) {
    static quarnel::TMainWindow* window = [] {
        const auto syntax = std::filesystem::temp_directory_path() / "quarnel-bench-Syntax.ini";
        std::ofstream(syntax) << "[GeneralSettings]\nStackSize=" << quarnel::kMaxStackSize << "\n";
        auto* w = new quarnel::TMainWindow(QString::fromStdString(syntax.string()));
        w->show();
        return w;
    }();
    QString program = QStringLiteral("data 1\npush\ngoto 0\n");
    for (int i = 3; i < 99999; ++i) {
        program += QStringLiteral("data %1\n").arg(i);
    }
    program += QStringLiteral("end.");
    window->Editor()->setText(program);
    Trigger(*window, quarnel::TActionId::Step); // the first step takes the copy
    QApplication::processEvents();
    if (window->RunControl().State() != quarnel::TRunState::PausedAfterStep) {
        state.SkipWithError("the step was refused");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Trigger(*window, quarnel::TActionId::Step);
        QApplication::processEvents();
        window->repaint(); // everything on screen, at once
        const double ms = clock.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst ms"] = worstMs;
    // Back again, each step until the window has painted it.
    double worstBackMs = 0, totalBackMs = 0;
    const auto steps = static_cast<int>(state.iterations());
    for (int i = 0; i < steps; ++i) {
        QElapsedTimer clock;
        clock.start();
        window->Actions()[quarnel::TActionId::StepBack]->trigger();
        QApplication::processEvents();
        window->repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        worstBackMs = std::max(worstBackMs, ms);
        totalBackMs += ms;
    }
    state.counters["back mean ms"] = totalBackMs / steps;
    state.counters["back worst ms"] = worstBackMs;
    window->Actions()[quarnel::TActionId::Abort]->trigger();
    Trigger(*window, quarnel::TActionId::Step);
}

// A chain of calls from another thread, each waiting for its answer, while an
// endless loop runs: what a screen reader does when it reads the window.
void CallsDuringRun(benchmark::State& state) {
    auto& window = Window();
    static bool assisted = false;
    assisted = state.range(0) != 0;
    quarnel::TRunControl::AssistiveToolActive = [] { return assisted; };
    window.Editor()->setText(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend.\n"));
    constexpr int kCalls = 200;
    for (auto _ : state) {
        double ms = 0;
        std::thread asker;
        QTimer::singleShot(100, &window, [&] {
            asker = std::thread([&] {
                QElapsedTimer clock;
                clock.start();
                for (int i = 0; i < kCalls; ++i) {
                    QMetaObject::invokeMethod(
                        &window, [] {}, Qt::BlockingQueuedConnection);
                }
                ms = clock.nsecsElapsed() / 1e6;
                QMetaObject::invokeMethod(
                    &window, [&window] { window.Actions()[quarnel::TActionId::Abort]->trigger(); },
                    Qt::QueuedConnection);
            });
        });
        window.Actions()[quarnel::TActionId::ClearConsole]->trigger();
        Trigger(window, quarnel::TActionId::Run);
        asker.join();
        state.SetIterationTime(ms / 1000.0);
        state.counters["ms per call"] = ms / kCalls;
    }
    assisted = false;
}

// The window's run as in WindowRun, told to a screen reader or not, with an
// assistive tool connected or not: what the announcements cost a run at full
// speed. Arguments: lines, told (0: the window's narrator removed), tool.
void WindowRunTold(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const bool told = state.range(1) != 0;
    static bool tool = false;
    tool = state.range(2) != 0;
    // A second window, whose narrator is gone: the window as it was before.
    static quarnel::TMainWindow* silent = [] {
        auto* w = new quarnel::TMainWindow(QStringLiteral("/nonexistent/Syntax.ini"));
        delete &w->Access().Narrator();
        w->show();
        return w;
    }();
    quarnel::TMainWindow& window = told ? Window() : *silent;
    quarnel::TRunControl::AssistiveToolActive = [] { return tool; };
    QAccessible::setActive(tool);
    window.Editor()->setText(CountingLoop(lines / 6));
    for (auto _ : state) {
        Trigger(window, quarnel::TActionId::ClearConsole);
        Trigger(window, quarnel::TActionId::Run);
        QApplication::processEvents(); // the end is told after the run
    }
    QAccessible::setActive(false);
    tool = false;
    quarnel::TRunControl::AssistiveToolActive = [] { return false; };
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CallsDuringRun)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CliRun)->Arg(1000000)->Arg(6000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowRun)->Arg(1000000)->Arg(6000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowRunTold)
    ->Args({1000000, 0, 0})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 0, 1})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(WindowRunUnrecorded)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowRunStops)
    ->Args({1000000, 0})
    ->Args({1000000, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(AbortLatency)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PauseLatency)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StepOnTheLargestStack)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TempoRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
