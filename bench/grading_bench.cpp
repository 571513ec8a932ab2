// One `quarnel32-cli test` call grading a class: N submissions of the size of
// the examples against a test file of ten cases, on all cores. Reports the
// wall time of the call and the child's peak memory; the memory must not
// grow with N. Beside it, reading a test file of N cases: the time per case
// must not grow with N.

#include "exercise_file.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Multiplication by repeated addition: loops, reads and output, like the
// examples. Every fourth submission subtracts instead, so failures and their
// messages are part of the work.
std::string Submission(int number) {
    const char* add = number % 4 == 3 ? "sub- 0" : "add+ 0";
    return std::string("; Abgabe ") + std::to_string(number) +
           "\nread 0\nread 1\ndata 1\nstor 3\ndata 0\nstor 2\n:schleife\nlade 1\nsub- 3\n"
           "go.p :addieren\ngoto :fertig\n:addieren\nstor 1\nlade 2\n" +
           add + "\nstor 2\ngoto :schleife\n:fertig\nprint Das Ergebnis ist:\nwrit 2\nend.\n";
}

std::string TenCases() {
    std::string tests;
    for (int a = 1; a <= 10; ++a) {
        const int b = a + 2;
        tests += "[Fall: " + std::to_string(a) + " mal " + std::to_string(b) +
                 "]\nEingabe: " + std::to_string(a) + " " + std::to_string(b) +
                 "\nAusgabe: Das Ergebnis ist:\nAusgabe: " + std::to_string(a * b) +
                 "\nZelle 2: " + std::to_string(a * b) + "\n";
    }
    return tests;
}

struct Class {
    fs::path Dir;
    std::vector<std::string> Args;

    explicit Class(int submissions)
        : Dir(fs::temp_directory_path() / ("quarnel-grading-bench-" + std::to_string(getpid()))) {
        fs::create_directories(Dir);
        const fs::path tests = Dir / "aufgabe.test";
        std::ofstream(tests) << TenCases();
        Args = {QUARNEL_CLI, "test", "--format", "csv", tests.string()};
        for (int i = 0; i < submissions; ++i) {
            const fs::path file = Dir / ("abgabe" + std::to_string(i) + ".txt");
            std::ofstream(file) << Submission(i);
            Args.push_back(file.string());
        }
    }
    ~Class() { fs::remove_all(Dir); }
};

// Runs the call with its output thrown away; the child's peak memory in KiB,
// or -1 when it failed to run or exited with neither 0 nor 1.
long RunAndMeasure(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        return -1;
    }
    return usage.ru_maxrss;
}

void GradeClass(benchmark::State& state) {
    const Class submissions(static_cast<int>(state.range(0)));
    long peak = 0;
    for (auto _ : state) {
        peak = RunAndMeasure(submissions.Args);
        if (peak < 0) {
            state.SkipWithError("quarnel32-cli test failed");
            break;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
    state.counters["cases/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * 10 * state.iterations(), benchmark::Counter::kIsRate);
}

void ParseCases(benchmark::State& state) {
    std::string bytes;
    for (int i = 0; i < state.range(0); ++i) {
        bytes += "[Fall: " + std::to_string(i) + "]\nEingabe: " + std::to_string(i) +
                 "\nAusgabe: " + std::to_string(i) + "\nZelle 1: 1\nZelle 2: 2\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(quarnel::ParseTestFile(bytes, "bench.test"));
    }
    state.counters["cases/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(ParseCases)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GradeClass)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
