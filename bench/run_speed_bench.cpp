// How fast `quarnel32-cli run` executes a long traced loop, beside a floor:
// a hand-written loop over pre-parsed commands that does only the work no
// interpreter can avoid (dispatch, arithmetic, the same trace lines formatted
// into a 64 KiB buffer and written out).

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Per iteration: the blank label line, lade, sub-, stor, go.0 (not taken,
// no line) and goto: six executed lines, four trace lines.
constexpr int kLinesPerIteration = 6;

std::string CountingLoop(int iterations) {
    return "data " + std::to_string(iterations) +
           "\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :ende\ngoto "
           ":loop\n:ende\nend.\n";
}

void CliRun(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    const auto program = std::filesystem::temp_directory_path() / "quarnel-bench-loop.txt";
    std::ofstream(program) << CountingLoop(iterations);
    const std::string command =
        std::string(QUARNEL_CLI) + " run " + program.string() + " > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("quarnel32-cli failed");
            break;
        }
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(iterations) * kLinesPerIteration * state.iterations(),
        benchmark::Counter::kIsRate);
    std::filesystem::remove(program);
}

// The floor: the same program as pre-parsed commands.
enum Kind { Load, Sub, Store, Jz, Jmp, Blank, End };
struct Command {
    Kind kind;
    int value;
    const char* mnemonic;
};

class Out {
public:
    explicit Out(std::FILE* file) : File(file) {}
    ~Out() { Flush(); }
    void Int(int v) { Pos = std::to_chars(Buffer + Pos, Buffer + sizeof Buffer, v).ptr - Buffer; }
    void Str(const char* s) {
        while (*s) {
            Buffer[Pos++] = *s++;
        }
    }
    void EndLine() {
        Buffer[Pos++] = '\n';
        if (Pos > sizeof Buffer - 256) {
            Flush();
        }
    }
    void Flush() {
        std::fwrite(Buffer, 1, Pos, File);
        Pos = 0;
    }

private:
    std::FILE* File;
    char Buffer[64 * 1024];
    std::size_t Pos = 0;
};

void Floor(benchmark::State& state) {
    const int iterations = static_cast<int>(state.range(0));
    const std::vector<Command> program = {
        {Blank, 0, ""},  {Load, 0, "lade"}, {Sub, 1, "sub-"},
        {Store, 0, "stor"}, {Jz, 7, "go.0"}, {Jmp, 1, "goto"}, {Blank, 0, ""}, {End, 0, ""}};
    std::FILE* devNull = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        int cells[2] = {iterations, 1};
        int ac = 0;
        bool zero = false;
        Out out(devNull);
        for (int ip = 0; ip < static_cast<int>(program.size()); ++ip) {
            const Command& c = program[ip];
            switch (c.kind) {
            case Load:
                ac = cells[c.value];
                out.Int(ip), out.Str(": "), out.Str(c.mnemonic), out.Str(" "), out.Int(c.value);
                out.Str("\t<AC> = "), out.Int(ac), out.EndLine();
                break;
            case Sub:
                ac = static_cast<int>(static_cast<unsigned>(ac) - static_cast<unsigned>(cells[c.value]));
                out.Int(ip), out.Str(": "), out.Str(c.mnemonic), out.Str(" "), out.Int(c.value);
                out.Str("\t<AC> = "), out.Int(ac), out.EndLine();
                zero = ac == 0;
                break;
            case Store:
                cells[c.value] = ac;
                out.Int(ip), out.Str(": "), out.Str(c.mnemonic), out.Str(" "), out.Int(c.value);
                out.EndLine();
                break;
            case Jz:
            case Jmp:
                if (c.kind == Jmp || zero) {
                    out.Int(ip), out.Str(": "), out.Str(c.mnemonic), out.Str(" "), out.Int(c.value);
                    out.EndLine();
                    ip = c.value - 1;
                }
                break;
            case Blank:
                break;
            case End:
                ip = static_cast<int>(program.size());
                break;
            }
        }
        benchmark::DoNotOptimize(ac);
    }
    std::fclose(devNull);
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(iterations) * kLinesPerIteration * state.iterations(),
        benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(CliRun)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Floor)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
