// The syntax test on big programs: three lines per label (definition,
// command, reference), every label referenced once. The cost must grow
// linearly with the number of labels.

#include "quarnel_checker.h"

#include <benchmark/benchmark.h>

namespace {

quarnel::TTextLineList BigProgram(int labels) {
    quarnel::TTextLineList lines;
    for (int i = 0; i < labels; ++i) {
        lines.Add(":marke" + std::to_string(i));
        lines.Add("lade 1 ; Kommentar");
        lines.Add("goto :MARKE" + std::to_string((i * 7919) % labels));
    }
    lines.Add("end.");
    return lines;
}

void SyntaxTest(benchmark::State& state) {
    quarnel::TSyntax syntax;
    syntax.LoadDefaults();
    const auto program = BigProgram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        quarnel::TTextLineList messages;
        const bool passed = quarnel::RunSyntaxTest(program, syntax, messages);
        if (!passed) {
            state.SkipWithError("the program should pass");
            break;
        }
    }
    state.counters["lines"] = program.Count();
}

} // namespace

BENCHMARK(SyntaxTest)->Arg(50000)->Arg(250000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
