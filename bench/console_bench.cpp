// A fast run prints far more lines than the console can show between two
// repaints. Collecting a line must cost next to nothing, and a flush of a full
// batch (the most the console keeps) must stay well below a repaint interval.
// Only the newest lines are written into the document; bringing earlier ones
// in when the user scrolls to the top must not make the view stutter.

#include "console/console.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using quarnel::TConsole;

std::vector<std::string> TraceLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        lines.push_back("[" + std::to_string(i % 40) + "] add+ 1  AC=" + std::to_string(i));
    }
    return lines;
}

void Fill(TConsole& console, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        console.Lines().Add(line);
    }
}

// One flush of a full batch into a console that already holds a full batch,
// so the oldest lines are dropped as well; with paint also the repaint that
// follows it in the window.
void FlushFullBatch(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const auto lines = TraceLines(TConsole::kMaxLines);
    TConsole console;
    console.resize(800, 600);
    console.show();
    Fill(console, lines);
    console.FlushLines();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(console, lines);
        state.ResumeTiming();
        console.FlushLines();
        if (paint) {
            console.repaint();
        }
    }
    state.counters["lines"] = console.LineCount();
    state.counters["shown"] = console.document()->blockCount();
}

// A flush of a few lines into a full console, as a slow run or stepping
// makes them: the document gives as many lines from its top.
void FlushFewLines(benchmark::State& state) {
    const auto lines = TraceLines(TConsole::kMaxLines);
    const auto few = TraceLines(static_cast<int>(state.range(0)));
    TConsole console;
    console.resize(800, 600);
    console.show();
    Fill(console, lines);
    console.FlushLines();
    for (auto _ : state) {
        Fill(console, few);
        console.FlushLines();
    }
    state.counters["shown"] = console.document()->blockCount();
}

// One chunk of earlier lines coming in at the top of the view.
void ScrollToTop(benchmark::State& state) {
    const auto lines = TraceLines(TConsole::kMaxLines);
    TConsole console;
    console.resize(800, 600);
    console.show();
    QScrollBar* bar = console.verticalScrollBar();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(console, lines);
        console.FlushLines();
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        state.ResumeTiming();
        QCoreApplication::processEvents();
        console.repaint();
    }
    state.counters["shown"] = console.document()->blockCount();
}

// Collecting lines between two flushes: the store stays full, dropping and
// reusing whole chunks.
void CollectLines(benchmark::State& state) {
    const auto lines = TraceLines(1000);
    TConsole console;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            console.Lines().Add(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

} // namespace

BENCHMARK(FlushFullBatch)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FlushFewLines)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToTop)->Unit(benchmark::kMillisecond);
BENCHMARK(CollectLines);
