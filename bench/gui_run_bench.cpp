// The real main window (offscreen) running a long traced loop: its time
// beside `quarnel32-cli run` on the same program, how fast an abort is
// answered, and the peak memory of the process.

#include "common/error_box.h"
#include "editor/code_editor.h"
#include "run/run_control.h"
#include "window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Six executed lines per iteration (see run_speed_bench.cpp).
QString CountingLoop(int iterations) {
    return QStringLiteral("data %1\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\n"
                          "go.0 :ende\ngoto :loop\n:ende\nend.\n")
        .arg(iterations);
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
        window.Actions()["ClearConsole"]->trigger();
        window.Actions()["Run"]->trigger();
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["peak MB"] = PeakKilobytes() / 1024.0;
}

void CliRun(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const auto program = std::filesystem::temp_directory_path() / "quarnel-gui-bench-loop.txt";
    std::ofstream(program) << CountingLoop(lines / 6).toStdString();
    const std::string command =
        std::string(QUARNEL_CLI) + " run " + program.string() + " > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("quarnel32-cli failed");
            break;
        }
    }
    std::filesystem::remove(program);
}

// From the Abort request to the end of the run, in an endless traced loop.
void AbortLatency(benchmark::State& state) {
    auto& window = Window();
    window.Editor()->setText(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend.\n"));
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceAbort;
        QTimer::singleShot(300, &window, [&] {
            sinceAbort.start();
            window.Actions()["Abort"]->trigger();
        });
        window.Actions()["ClearConsole"]->trigger();
        window.Actions()["Run"]->trigger();
        const double ms = sinceAbort.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst ms"] = worstMs;
    state.counters["peak MB"] = PeakKilobytes() / 1024.0;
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
                    &window, [&window] { window.Actions()["Abort"]->trigger(); },
                    Qt::QueuedConnection);
            });
        });
        window.Actions()["ClearConsole"]->trigger();
        window.Actions()["Run"]->trigger();
        asker.join();
        state.SetIterationTime(ms / 1000.0);
        state.counters["ms per call"] = ms / kCalls;
    }
    assisted = false;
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
BENCHMARK(AbortLatency)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
