/*
 * Turns the command-line arguments into one of the commands check, run or mnemonics, or hands them
 * whole to the test command, and maps every outcome to an exit code. Dispatch answers a lone
 * --help or --version first, then looks for the test command, and only then parses the arguments
 * into Options and picks the command. Each command loads the syntax set, reads the program where
 * it needs one, and writes through a TStreamSink that it flushes itself. Main catches every kind
 * of exception thrown below, writes one line naming the tool to the error stream (CP1252 texts
 * converted to UTF-8), and returns the matching exit code.
 */
#include "cli_commands.h"

#include "answer_line.h"
#include "executable_dir.h"
#include "file_io.h"
#include "grade_command.h"
#include "line_text.h"
#include "mnemonic_list.h"
#include "number_syntax.h"
#include "quarnel_checker.h"
#include "quarnel_interpreter.h"
#include "run_status.h"
#include "stream_sink.h"
#include "syntax.h"
#include "syntax_loader.h"
#include "text1252.h"

#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>

namespace quarnel::cli {

namespace {

constexpr const char* kVersion = "Quarnel32 0.3";

constexpr const char* kUsageText =
    "Aufruf:\n"
    "  quarnel32-cli check     [--syntax DATEI] PROGRAMM\n"
    "  quarnel32-cli run       [--syntax DATEI] [--max-steps N] PROGRAMM\n"
    "  quarnel32-cli mnemonics [--syntax DATEI]\n"
    "  quarnel32-cli test      [--syntax DATEI] [--jobs N] [--format FORMAT]\n"
    "                          [--exit-code bewertung|bericht] TESTDATEI PROGRAMM...\n"
    "  quarnel32-cli --help | --version\n";

// Command is the first argument that is not an option and Program the second; either stays unset
// when absent, and only the commands that need them check them.
struct Options {
    std::string Command;
    std::optional<std::string> SyntaxFile;
    std::optional<std::string> Program;
    std::optional<std::int64_t> MaxSteps;
};

// Thrown for wrong arguments; Main prints its CP1252 message, then the usage text, and returns
// kUsage.
class UsageError {
public:
    explicit UsageError(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

// Options may stand before, between or after the two positional arguments: ["run", "--max-steps",
// "500", "p.q"] gives Command "run", MaxSteps 500 and Program "p.q". A third positional argument
// or any other "--" word throws.
Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--syntax") {
            if (i + 1 >= args.size()) {
                throw UsageError("--syntax braucht einen Dateinamen.");
            }
            options.SyntaxFile = args[++i];
        } else if (arg == "--max-steps") {
            // When --max-steps is the last argument, steps is nullopt, so one message covers a
            // missing value, a non-number, zero and negative numbers.
            const auto steps = i + 1 < args.size() ? ParseNumber(args[i + 1]) : std::nullopt;
            if (!steps || *steps < 1) {
                throw UsageError("--max-steps braucht eine ganze Zahl ab 1.");
            }
            options.MaxSteps = *steps;
            // Steps past the value just used; the --syntax branch does the same through args[++i].
            ++i;
        } else if (arg.starts_with("--")) {
            throw UsageError("Unbekannte Option: " + arg);
        } else if (options.Command.empty()) {
            options.Command = arg;
        } else if (!options.Program) {
            options.Program = arg;
        } else {
            throw UsageError("Zu viele Argumente: " + arg);
        }
    }
    if (options.Command.empty()) {
        throw UsageError("Es fehlt ein Befehl.");
    }
    return options;
}

// Returns the file that was read, empty for the built-in defaults.
std::string LoadSyntax(const Options& options, TSyntax& syntax) {
    return LoadSyntax(syntax, options.SyntaxFile, SyntaxSearchPlaces(ExecutableDir()));
}

// Throws UsageError when no program was named, so check and run without one end with kUsage.
TTextLineList ReadProgram(const Options& options) {
    if (!options.Program) {
        throw UsageError(options.Command + " braucht ein Programm.");
    }
    return ReadProgramFile(*options.Program).Lines;
}

// --max-steps is refused here rather than ignored. The syntax set is loaded before the program is
// read, so a bad syntax file is reported even when the program is missing.
int Check(const Options& options, std::ostream& out) {
    if (options.MaxSteps) {
        throw UsageError("--max-steps gilt nur f\xFCr run.");
    }
    TSyntax syntax;
    LoadSyntax(options, syntax);
    const TTextLineList program = ReadProgram(options);
    TStreamSink sink(out);
    // For check the messages are the result, so they go to standard output; run sends the same
    // messages to the error stream.
    const bool passed = RunSyntaxTest(program, syntax, sink, kMessageLimit);
    sink.Flush();
    return passed ? kOk : kFailed;
}

// Standard output carries only what the program writes; syntax messages go to err. The order is
// fixed: syntax set, program, interpreter, syntax test, callbacks, then execution.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    TSyntax syntax;
    LoadSyntax(options, syntax);
    const TTextLineList program = ReadProgram(options);
    // Made first, as the workbench does at start-up: an impossible stack
    // size is a set-up error, not a failed program.
    TQuarnelInterpreter interpreter(nullptr, syntax);
    {
        // Scoped so that this sink is flushed and gone before the console sink on the other stream
        // starts.
        TStreamSink messages(err);
        const bool passed = RunSyntaxTest(program, syntax, messages, kMessageLimit);
        messages.Flush();
        if (!passed) {
            return kFailed;
        }
    }

    TStreamSink console(out);
    // At the end of the input the prompt is shown alone and the program gets 0. Otherwise the
    // trimmed answer is echoed after the prompt: "  42 " shows as the prompt plus "42" and yields
    // 42, while "abc" yields 0.
    interpreter.OnReadInt = [&](TQuarnelInterpreter&, std::int32_t& value) {
        console.Flush(); // what was written so far belongs before the answer
        const std::optional<TAnswerLine> line = ReadAnswerLine(in);
        if (!line) {
            console.Add(kNumberPrompt);
            value = 0;
            return;
        }
        const std::string typed = Trim(line->Text);
        // The terminal speaks UTF-8; bytes that are not UTF-8 are taken as
        // they are.
        const std::string text = Utf8ToCp1252(typed).value_or(typed);
        console.Add(kNumberPrompt + text);
        // Too long for a number: what is shown is only its beginning, which
        // might read as one.
        value = line->TooLong ? 0 : ParseNumber(text).value_or(0);
    };
    // Counted by ProcessMessages, which is installed only with --max-steps. With a limit of 1 the
    // first call already requests the abort, and the current line still finishes. limitReached
    // separates this abort from any other Abort, which ends with kOk.
    std::int64_t steps = 0;
    bool limitReached = false;
    if (options.MaxSteps) {
        interpreter.ProcessMessages = [&](TQuarnelInterpreter& sender) {
            if (++steps >= *options.MaxSteps) {
                sender.RequestAbortAfterLine();
                limitReached = true;
            }
        };
    }
    interpreter.OnProgramEnd = [&](TQuarnelInterpreter&) {
        console.Add("--- Programmende ---");
        console.Add("");
        console.Add("");
    };
    interpreter.SetSource(program);
    interpreter.Execute(console);
    // A failed write ends the run as a failed command would; it is told as
    // what it is.
    console.Flush();
    // Failure means a command failed, which gives kRunError. Abort gives kStepLimit only when the
    // step counter requested it.
    switch (interpreter.GetEndReason()) {
    case TQuarnelInterpreter::TEndReason::Failure:
        return kRunError;
    case TQuarnelInterpreter::TEndReason::Abort:
        return limitReached ? kStepLimit : kOk;
    case TQuarnelInterpreter::TEndReason::None:
    case TQuarnelInterpreter::TEndReason::End:
    case TQuarnelInterpreter::TEndReason::PastLastLine:
        return kOk;
    }
    // Reached only for a value outside the listed enumerators.
    return kOk;
}

int Mnemonics(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.Program || options.MaxSteps) {
        throw UsageError("mnemonics erwartet kein Programm und kein --max-steps.");
    }
    TSyntax syntax;
    // Empty when the built-in defaults were used.
    const std::string file = LoadSyntax(options, syntax);
    if (!options.SyntaxFile) {
        // Standard output carries only the reference, which scripts compare.
        err << Cp1252ToUtf8(SyntaxFileNote(file)) << '\n';
    }
    TStreamSink sink(out);
    AppendMnemonicList(&syntax, sink);
    sink.Flush();
    return kOk;
}

// --help, -h and --version count only as the sole argument; among other arguments --help reaches
// ParseOptions and is an unknown option. The test command is recognised before ParseOptions, which
// would reject its --jobs, --format and --exit-code.
int Dispatch(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kVersion << " - Befehlszeilen-Werkzeug\n\n" << kUsageText;
        return kOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << kVersion << '\n';
        return kOk;
    }
    if (IsTestCommand(args)) {
        return RunTestCommand(args, out, err);
    }
    const Options options = ParseOptions(args);
    if (options.Command == "mnemonics") {
        return Mnemonics(options, out, err);
    }
    if (options.Command == "check") {
        return Check(options, out);
    }
    if (options.Command == "run") {
        return Run(options, in, out, err);
    }
    throw UsageError("Unbekannter Befehl: " + options.Command);
}

constexpr const char* kOutOfMemory = "Der Speicher reicht nicht aus. Abbruch.";
constexpr const char* kUnexpected = "Unerwarteter Fehler, Abbruch: ";

} // namespace

// Before and After are CP1252 and are converted. The path is passed through unchanged.
std::string FileErrorText(const TFileError& error) {
    return Cp1252ToUtf8(error.Before()) + error.Path() + Cp1252ToUtf8(error.After());
}

// CheckWritten after the command turns a failed last write to standard output into kWriteError,
// even when the command itself succeeded. The handlers are ordered from specific to general:
// std::bad_alloc and std::system_error come before std::exception, which would otherwise catch
// both as unexpected.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err) {
    try {
        const int code = Dispatch(args, in, out, err);
        CheckWritten(out);
        return code;
    } catch (const UsageError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.Message) << "\n" << kUsageText;
        return kUsage;
    } catch (const TFileError& e) {
        err << "quarnel32-cli: " << FileErrorText(e) << '\n';
        return kUsage;
    } catch (const TSyntaxValueError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.what()) << '\n';
        return kUsage;
    } catch (const TStackSizeError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.what()) << '\n';
        return kUsage;
    } catch (const TWriteError& e) {
        // Comparing addresses tells which of the two streams failed.
        err << "quarnel32-cli: "
            << (&e.Stream() == &err ? "Die Fehlerausgabe" : "Die Standardausgabe")
            << " kann nicht geschrieben werden: " << Cp1252ToUtf8(SystemReason(e.Error())) << '\n';
        return kWriteError;
    } catch (const std::bad_alloc&) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(kOutOfMemory) << '\n';
        return kInternal;
    } catch (const std::system_error& e) {
        // Such as a thread that cannot be made: the system's reason, in German.
        err << "quarnel32-cli: " << Cp1252ToUtf8(kUnexpected)
            << Cp1252ToUtf8(SystemReason(e.code().value())) << '\n';
        return kInternal;
    } catch (const std::exception& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(kUnexpected) << Cp1252ToUtf8(e.what()) << '\n';
        return kInternal;
    } catch (...) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(kUnexpected) << "(unbekannt)\n";
        return kInternal;
    }
}

} // namespace quarnel::cli
