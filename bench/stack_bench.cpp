// A push, pop, gosub and ret loop run by the interpreter for a fixed number
// of steps, at the default stack size and at the largest one allowed. A
// push or pop must cost the same at any size, so the two should stay close
// (within 1.5x of each other).

#include "quarnel_interpreter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t kSteps = 1000000;

// Counts the trace lines without keeping them.
class TCountingSink : public quarnel::TLineSink {
public:
    void Add(std::string_view text) override { Bytes += text.size(); }
    std::size_t Bytes = 0;
};

void PushPopGoSubLoop(benchmark::State& state) {
    quarnel::TSyntax syntax;
    syntax.LoadDefaults();
    syntax.StackSize = static_cast<std::int32_t>(state.range(0));
    const quarnel::TTextLineList program = {":loop",      "push", "pop", "gosub :sub",
                                            "goto :loop", ":sub", "ret", "end."};
    quarnel::TQuarnelInterpreter interpreter(nullptr, syntax);
    // A listener like the window's: it takes the change, not the cells.
    std::int64_t changed = 0;
    interpreter.SetOnStackChange([&](quarnel::TQuarnelStack&, quarnel::TStackChange change) {
        changed += change.Last - change.First + 1;
    });
    std::int64_t steps = 0;
    interpreter.ProcessMessages = [&](quarnel::TQuarnelInterpreter& sender) {
        if (++steps >= kSteps) {
            sender.RequestAbortAfterLine();
        }
    };
    for (auto _ : state) {
        steps = 0;
        interpreter.SetSource(program);
        TCountingSink output;
        interpreter.Execute(output);
        benchmark::DoNotOptimize(output.Bytes);
    }
    benchmark::DoNotOptimize(changed);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(PushPopGoSubLoop)->Arg(32)->Arg(1048576)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
