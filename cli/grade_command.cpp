#include "grade_command.h"

#include "cli_commands.h"
#include "executable_dir.h"
#include "exercise_syntax.h"
#include "file_io.h"
#include "grade_report.h"
#include "number_syntax.h"
#include "stream_sink.h"
#include "submission.h"
#include "syntax.h"
#include "syntax_loader.h"
#include "text1252.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace quarnel::cli {

namespace {

constexpr const char* kTestUsage =
    "Aufruf: quarnel32-cli test [--syntax DATEI] [--jobs N] [--format FORMAT]\n"
    "                           [--exit-code bewertung|bericht] TESTDATEI PROGRAMM...\n";

bool TakesValue(const std::string& option) {
    return option == "--syntax" || option == "--jobs" || option == "--format" ||
           option == "--exit-code" || option == "--max-steps";
}

struct TTestOptions {
    std::optional<std::string> SyntaxFile;
    unsigned Jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string Format = "text";
    // 0 whenever a report was written, for systems that read the grade from
    // the report and take any other exit code for a broken grader.
    bool ExitZeroOnReport = false;
    std::string TestFile;
    std::vector<std::string> Programs;
};

class TTestUsageError {
public:
    std::string Message;
};

TTestOptions ParseTestOptions(const std::vector<std::string>& args) {
    TTestOptions options;
    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with("--")) {
            if (!TakesValue(arg) || arg == "--max-steps") {
                throw TTestUsageError{"Unbekannte Option f\xFCr test: " + arg};
            }
            if (i + 1 >= args.size()) {
                throw TTestUsageError{arg + " braucht einen Wert."};
            }
            const std::string& value = args[++i];
            if (arg == "--syntax") {
                options.SyntaxFile = value;
            } else if (arg == "--jobs") {
                const auto jobs = ParseNumber(value);
                if (!jobs || *jobs < 1 || *jobs > 256) {
                    throw TTestUsageError{"--jobs braucht eine ganze Zahl von 1 bis 256."};
                }
                options.Jobs = static_cast<unsigned>(*jobs);
            } else if (arg == "--exit-code") {
                if (value != "bewertung" && value != "bericht") {
                    throw TTestUsageError{"--exit-code kennt bewertung und bericht, nicht " +
                                          value + "."};
                }
                options.ExitZeroOnReport = value == "bericht";
            } else {
                if (std::find(kGradeFormats.begin(), kGradeFormats.end(), value) ==
                    kGradeFormats.end()) {
                    throw TTestUsageError{"--format kennt " + GradeFormatList(" und ") +
                                          ", nicht " + value + "."};
                }
                options.Format = value;
            }
        } else if (!commandSeen) {
            commandSeen = true; // "test" itself
        } else if (options.TestFile.empty()) {
            options.TestFile = arg;
        } else {
            options.Programs.push_back(arg);
        }
    }
    if (options.TestFile.empty() || options.Programs.empty()) {
        throw TTestUsageError{"test braucht eine Testdatei und mindestens ein Programm."};
    }
    // Their reports grade one submission.
    if ((options.Format == "coderunner" || options.Format == "proforma") &&
        options.Programs.size() != 1) {
        throw TTestUsageError{"--format " + options.Format + " bewertet genau ein Programm."};
    }
    return options;
}

// Programs are graded in any order by the workers and reported in the order
// given. A worker waits when it runs too far ahead of the report, so a slow
// reader never makes the finished results pile up.
class TGradingQueue {
public:
    TGradingQueue(const TTestOptions& options, const TSyntax& syntax, const TTestFile& tests)
        : Options(options), Syntax(syntax), Tests(tests),
          Window(4 * static_cast<std::size_t>(options.Jobs)) {}

    void Work() {
        for (;;) {
            const std::size_t index = Next++;
            if (index >= Options.Programs.size()) {
                return;
            }
            {
                std::unique_lock lock(Mutex);
                Changed.wait(lock, [&] { return index < Reported + Window || Stopped; });
                if (Stopped) {
                    return;
                }
            }
            TGraded graded;
            try {
                graded.Result = GradeSubmission(Options.Programs[index], Syntax, Tests);
            } catch (...) {
                // Told by the report's thread, as if it had happened there.
                graded.Failure = std::current_exception();
            }
            std::lock_guard lock(Mutex);
            Done.emplace(index, std::move(graded));
            Changed.notify_all();
        }
    }

    TSubmissionResult Take(std::size_t index) {
        std::unique_lock lock(Mutex);
        Changed.wait(lock, [&] { return Done.contains(index); });
        TGraded graded = std::move(Done.at(index));
        Done.erase(index);
        Reported = index + 1;
        Changed.notify_all();
        if (graded.Failure) {
            std::rethrow_exception(graded.Failure);
        }
        return std::move(graded.Result);
    }

    // The workers end after the program at hand instead of grading the rest.
    void Stop() {
        std::lock_guard lock(Mutex);
        Stopped = true;
        Changed.notify_all();
    }

private:
    const TTestOptions& Options;
    const TSyntax& Syntax;
    const TTestFile& Tests;
    const std::size_t Window;
    std::atomic<std::size_t> Next = 0;
    std::mutex Mutex;
    std::condition_variable Changed;
    struct TGraded {
        TSubmissionResult Result;
        std::exception_ptr Failure;
    };
    std::map<std::size_t, TGraded> Done;
    std::size_t Reported = 0;
    bool Stopped = false;
};

// The report stopped early (an error, an exception): the workers must not
// go on with a class nobody reads.
class TStopOnLeave {
public:
    explicit TStopOnLeave(TGradingQueue& queue) : Queue(queue) {}
    ~TStopOnLeave() { Queue.Stop(); }

private:
    TGradingQueue& Queue;
};

// The teacher's exercise cannot be used: its test file cannot be read or is
// malformed, or the mnemonic set it brings cannot be used. Grading systems
// learn it as their own internal error, so that no student fails for it.
class TBrokenExercise {
public:
    std::string Message; // UTF-8
};

// The exercise's own set unless --syntax names one; without either, the
// lookup's. Also refuses an impossible stack size: the teacher's set-up,
// not a failed program.
void LoadGradingSyntax(TSyntax& syntax, const TTestOptions& options, const TTestFile& tests) {
    if (!options.SyntaxFile) {
        try {
            if (LoadExerciseSyntax(syntax, options.TestFile, tests)) {
                return;
            }
        } catch (const TSyntaxValueError& e) {
            throw TBrokenExercise{Cp1252ToUtf8(e.what())};
        } catch (const TFileError& e) {
            throw TBrokenExercise{FileErrorText(e)};
        }
    }
    LoadSyntax(syntax, options.SyntaxFile, SyntaxSearchPlaces(ExecutableDir()));
}

TTestFile ReadExercise(const std::string& testFile) {
    try {
        return ReadTestFile(testFile);
    } catch (const TTestFileError& e) {
        throw TBrokenExercise{Cp1252ToUtf8(e.what())};
    } catch (const TFileError& e) {
        throw TBrokenExercise{FileErrorText(e)};
    }
}

int Grade(const TTestOptions& options, std::ostream& out, std::ostream& err) {
    const auto report = MakeGradeReport(options.Format, out);
    TTestFile tests;
    TSyntax syntax;
    try {
        tests = ReadExercise(options.TestFile);
        LoadGradingSyntax(syntax, options, tests);
    } catch (const TBrokenExercise& broken) {
        err << "quarnel32-cli: " << broken.Message << '\n';
        const bool written = report->Broken(options.TestFile, broken.Message);
        CheckWritten(out);
        return written && options.ExitZeroOnReport ? kOk : kUsage;
    }
    report->Begin(options.TestFile, tests);
    CheckWritten(out);
    TGradingQueue queue(options, syntax, tests);
    const unsigned workers =
        std::min<unsigned>(options.Jobs, static_cast<unsigned>(options.Programs.size()));
    std::vector<std::jthread> threads;
    // Left before the threads are joined, whichever way Grade is left.
    const TStopOnLeave stopOnLeave(queue);
    for (unsigned i = 0; i < workers; ++i) {
        threads.emplace_back([&queue] { queue.Work(); });
    }
    TGradeTotals totals;
    for (std::size_t i = 0; i < options.Programs.size(); ++i) {
        const TSubmissionResult result = queue.Take(i);
        totals.Count(result);
        report->Program(options.Programs[i], result);
        // A report that cannot be written ends the grading at once.
        CheckWritten(out);
    }
    report->End(totals);
    return totals.ProgramsPassed == totals.Programs || options.ExitZeroOnReport ? kOk : kFailed;
}

} // namespace

bool IsTestCommand(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (TakesValue(args[i])) {
            ++i;
        } else if (!args[i].starts_with("--")) {
            return args[i] == "test";
        }
    }
    return false;
}

int RunTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return Grade(ParseTestOptions(args), out, err);
    } catch (const TTestUsageError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.Message) << '\n'
            << kTestUsage << "FORMAT: " << GradeFormatList(" oder ") << '\n';
    }
    return kUsage;
}

} // namespace quarnel::cli
