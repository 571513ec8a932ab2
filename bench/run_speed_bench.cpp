// How fast `quarnel32-cli run` executes a long traced loop, beside a floor:
// a hand-written loop over pre-parsed commands that does only the work no
// interpreter can avoid (dispatch, arithmetic, the same trace lines formatted
// by hand into a 64 KiB buffer and written out). Beside them the engine alone,
// run blocking and in slices, into a sink that keeps nothing. At the end the
// runner's rate as a share of the floor's, both measured in this one run.

#include "quarnel_interpreter.h"
#include "syntax.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Counts cell 0 up to N: data/stor three times, then per iteration lade,
// add+, stor, sub-, go.0 (not taken, no line) and goto: six executed lines,
// five trace lines.
constexpr int kLinesPerIteration = 6;
constexpr int kIterations = 1000000;

std::string CountingLoop(int iterations) {
    return "data 0\nstor 0\ndata 1\nstor 1\ndata " + std::to_string(iterations) +
           "\nstor 2\nlade 0\nadd+ 1\nstor 0\nsub- 2\ngo.0 12\ngoto 6\nend.\n";
}

// The best CPU time of one iteration, for the closing ratio: on a shared
// machine the wall clock counts the other programs' turns as well.
double gCliSeconds = 0;
double gFloorSeconds = 0;

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// who: RUSAGE_SELF, or RUSAGE_CHILDREN for a program the body starts.
template <typename Body> void Timed(benchmark::State& state, double& best, int who, Body&& body) {
    best = 0;
    for (auto _ : state) {
        const double start = CpuSeconds(who);
        if (!body()) {
            state.SkipWithError("the program failed");
            break;
        }
        const double seconds = CpuSeconds(who) - start;
        best = best == 0 ? seconds : std::min(best, seconds);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(kIterations) *
                                                       kLinesPerIteration * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}

void RunCli(benchmark::State& state, const std::string& cli, double& best) {
    const auto program = std::filesystem::temp_directory_path() / "quarnel-bench-loop.txt";
    std::ofstream(program) << CountingLoop(kIterations);
    const std::string command = cli + " run " + program.string() + " > /dev/null 2>&1";
    Timed(state, best, RUSAGE_CHILDREN, [&] { return std::system(command.c_str()) == 0; });
    std::filesystem::remove(program);
}

void CliRun(benchmark::State& state) {
    RunCli(state, QUARNEL_CLI, gCliSeconds);
}

// QUARNEL_BASELINE_CLI names another quarnel32-cli (an older build) to
// measure in the same run.
double gBaselineSeconds = 0;

void BaselineCliRun(benchmark::State& state) {
    RunCli(state, std::getenv("QUARNEL_BASELINE_CLI"), gBaselineSeconds);
}

// The floor: the same program as pre-parsed commands, formatted by hand into
// a 64 KiB buffer that goes to standard output whenever it is full. It runs
// as a program of its own (this one, started with --floor N), so that it
// pays for starting and writing as the runner does.
char gBuffer[1 << 16];
std::size_t gUsed = 0;

void FloorFlush() {
    if (gUsed > 0 && write(1, gBuffer, gUsed) < 0) {
        std::perror("write");
    }
    gUsed = 0;
}
inline void Put(const char* text, std::size_t length) {
    if (gUsed + length > sizeof gBuffer) {
        FloorFlush();
    }
    std::memcpy(gBuffer + gUsed, text, length);
    gUsed += length;
}
inline void PutInt(std::int32_t v) {
    char digits[16];
    int i = 16;
    std::uint32_t u = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    do {
        digits[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) {
        digits[--i] = '-';
    }
    Put(digits + i, static_cast<std::size_t>(16 - i));
}

int FloorMain(std::int32_t iterations) {
    // The command kinds by their index in the instruction set.
    enum Kind { Load = 2, Store = 3, Add = 4, Sub = 5, Jmp = 8, Jz = 9, Data = 12, End = 17 };
    struct Command {
        int kind;
        std::int32_t value;
    };
    const std::vector<Command> p = {
        {Data, 0}, {Store, 0}, {Data, 1}, {Store, 1}, {Data, iterations}, {Store, 2}, {Load, 0},
        {Add, 1},  {Store, 0}, {Sub, 2},  {Jz, 12},   {Jmp, 6},           {End, 0}};
    const char* const mn[] = {"read", "writ", "lade", "stor",  "add+", "sub-",
                              "mul*", "div/", "goto", "go.0",  "go.p", "print",
                              "data", "push", "pop",  "gosub", "ret",  "end."};
    std::int32_t ac = 0, st[32] = {};
    bool zf = false;
    std::int32_t ip = 0;
    while (ip < static_cast<std::int32_t>(p.size())) {
        const Command& c = p[static_cast<std::size_t>(ip)];
        if (c.kind == End) {
            break;
        }
        switch (c.kind) {
        case Data:
            ac = c.value;
            PutInt(ip), Put(": ", 2), Put(mn[Data], 4), Put(" ", 1), PutInt(c.value);
            Put("\t<AC> = ", 8), PutInt(ac), Put("\n", 1);
            break;
        case Store:
            st[c.value] = ac;
            PutInt(ip), Put(": ", 2), Put(mn[Store], 4), Put(" ", 1), PutInt(c.value), Put("\n", 1);
            break;
        case Load:
            ac = st[c.value];
            PutInt(ip), Put(": ", 2), Put(mn[Load], 4), Put(" ", 1), PutInt(c.value);
            Put("\t<AC> = ", 8), PutInt(ac), Put("\n", 1);
            break;
        case Add:
            ac = static_cast<std::int32_t>(static_cast<std::uint32_t>(ac) +
                                           static_cast<std::uint32_t>(st[c.value]));
            PutInt(ip), Put(": ", 2), Put(mn[Add], 4), Put(" ", 1), PutInt(c.value);
            Put("\t<AC> = ", 8), PutInt(ac), Put("\n", 1);
            zf = ac == 0;
            break;
        case Sub:
            ac = static_cast<std::int32_t>(static_cast<std::uint32_t>(ac) -
                                           static_cast<std::uint32_t>(st[c.value]));
            PutInt(ip), Put(": ", 2), Put(mn[Sub], 4), Put(" ", 1), PutInt(c.value);
            Put("\t<AC> = ", 8), PutInt(ac), Put("\n", 1);
            zf = ac == 0;
            break;
        case Jz:
            if (zf) {
                PutInt(ip), Put(": ", 2), Put(mn[Jz], 4), Put(" ", 1), PutInt(c.value),
                    Put("\n", 1);
                ip = c.value - 1;
            }
            break;
        case Jmp:
            PutInt(ip), Put(": ", 2), Put(mn[Jmp], 4), Put(" ", 1), PutInt(c.value), Put("\n", 1);
            ip = c.value - 1;
            break;
        }
        ++ip;
    }
    FloorFlush();
    return 0;
}

// The program itself, as a child measured like the runner.
std::string gSelf;

void Floor(benchmark::State& state) {
    const std::string command = gSelf + " --floor " + std::to_string(kIterations) + " > /dev/null";
    Timed(state, gFloorSeconds, RUSAGE_CHILDREN, [&] { return std::system(command.c_str()) == 0; });
}

// The engine alone, without the runner's start-up, syntax test and output.
struct NullSink : quarnel::TLineSink {
    void Add(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

quarnel::TTextLineList LoopLines() {
    quarnel::TTextLineList lines;
    const std::string text = CountingLoop(kIterations);
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.Add(text.substr(at, end - at));
    }
    return lines;
}

// Budget 0: one blocking Execute; otherwise slices of that many lines.
void Engine(benchmark::State& state) {
    const std::uint64_t budget = static_cast<std::uint64_t>(state.range(0));
    quarnel::TSyntax syntax;
    syntax.LoadDefaults();
    quarnel::TQuarnelInterpreter machine(nullptr, syntax);
    machine.SetSource(LoopLines());
    NullSink sink;
    double best = 0;
    Timed(state, best, RUSAGE_SELF, [&] {
        if (budget == 0) {
            machine.Execute(sink);
        } else {
            machine.Start();
            while (machine.RunSlice(sink, budget) == quarnel::TRunStatus::Running) {
            }
        }
        return true;
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        return FloorMain(std::atoi(argv[2]));
    }
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::RegisterBenchmark("CliRun", CliRun)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (std::getenv("QUARNEL_BASELINE_CLI")) {
        benchmark::RegisterBenchmark("BaselineCliRun", BaselineCliRun)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Engine", Engine)
        ->Arg(0)
        ->Arg(10000)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto report = [](const char* name, double seconds) {
        if (seconds > 0 && gFloorSeconds > 0) {
            std::printf("%s at %.2f of the floor (best CPU times %.1f ms and %.1f ms)\n", name,
                        gFloorSeconds / seconds, seconds * 1000, gFloorSeconds * 1000);
        }
    };
    report("quarnel32-cli run", gCliSeconds);
    report("baseline quarnel32-cli run", gBaselineSeconds);
    return 0;
}
