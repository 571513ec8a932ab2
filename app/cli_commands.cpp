/*
 * Carries out the check, run and mnemonics commands of the command-line tool and turns every error
 * into one message and an exit code. Main answers help and version itself and hands the test
 * command to RunTestCommand. Every other call goes through ParseOptions into Options. The chosen
 * command then loads the syntax with LoadSyntax, reads the program and writes through a
 * TStreamSink, which turns the Windows-1252 text into UTF-8. Failures travel as exceptions up to
 * the catch chain in Main, which picks the exit code.
 */
#include "cli_commands.h"

#include "executable_dir.h"
#include "file_io.h"
#include "line_text.h"
#include "mnemonic_list.h"
#include "number_syntax.h"
#include "quarnel_checker.h"
#include "quarnel_interpreter.h"
#include "syntax.h"
#include "syntax_file_location.h"
#include "test_command.h"
#include "text1252.h"

#include <algorithm>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

namespace quarnel::cli {

namespace {

constexpr const char* kVersion = "Quarnel32 0.3";

// Printed after the help heading and again after every usage error.
constexpr const char* kUsageText =
    "Aufruf:\n"
    "  quarnel32-cli check     [--syntax DATEI] PROGRAMM\n"
    "  quarnel32-cli run       [--syntax DATEI] [--max-steps N] PROGRAMM\n"
    "  quarnel32-cli mnemonics [--syntax DATEI]\n"
    "  quarnel32-cli test      [--syntax DATEI] [--jobs N] [--format text|csv|json|junit]\n"
    "                          TESTDATEI PROGRAMM...\n"
    "  quarnel32-cli --help | --version\n";

// Writes Windows-1252 lines to a UTF-8 stream, each ending in "\n". Lines
// are gathered in a buffer, so a long run streams at a steady memory size.
class TStreamSink : public TLineSink {
public:
    // Leaves room beyond the flush threshold, so a line that pushes the buffer past it usually
    // needs no reallocation.
    explicit TStreamSink(std::ostream& stream) : Stream(stream) { Buffer.reserve(kFlushAt + 4096); }
    // A write that fails has already thrown from Add or Flush; unwinding
    // from it must not throw a second time.
    ~TStreamSink() override {
        try {
            Flush();
        } catch (...) {
        }
    }

    void Add(std::string_view text) override {
        // Pure ASCII reads the same in both encodings, so only text with a byte of 0x80 or above
        // goes through the conversion.
        const bool ascii = std::all_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            Buffer.append(text);
        } else {
            Buffer += Cp1252ToUtf8(text);
        }
        // An empty text still gives a line, so Add("") writes a blank line.
        Buffer.push_back('\n');
        if (Buffer.size() >= kFlushAt) {
            Flush();
        }
    }

    // Check and Mnemonics call this before they return, so a failing write reaches the handlers in
    // Main instead of being swallowed by the destructor.
    void Flush() {
        Stream.write(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
        Stream.flush();
        Buffer.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 64 * 1024;
    std::ostream& Stream;
    std::string Buffer;
};

// Command is the first word that is not an option and Program the second; SyntaxFile and MaxSteps
// are set only when their option appears.
struct Options {
    std::string Command;
    std::optional<std::string> SyntaxFile;
    std::optional<std::string> Program;
    std::optional<std::int64_t> MaxSteps;
};

// Not derived from std::exception, so Main catches it apart from the rest; Message holds
// Windows-1252 text.
class UsageError {
public:
    explicit UsageError(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

// Options and words may come in any order, and a repeated --syntax keeps the last file. For
// example, "run --max-steps 500 a.txt" gives Command "run", MaxSteps 500 and Program "a.txt". A
// word such as "-x" does not start with "--", so it counts as an ordinary word.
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
            // A missing value and a value below 1 fail with the same message, so "--max-steps 0"
            // is rejected.
            const auto steps = i + 1 < args.size() ? ParseNumber(args[i + 1]) : std::nullopt;
            if (!steps || *steps < 1) {
                throw UsageError("--max-steps braucht eine ganze Zahl ab 1.");
            }
            options.MaxSteps = *steps;
            // Skips the value that was just used.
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
    // A missing program is not checked here: each command decides whether it needs one.
    if (options.Command.empty()) {
        throw UsageError("Es fehlt ein Befehl.");
    }
    return options;
}

// Returns the file that was looked up and read, or an empty text when none
// was found (built-in defaults) or the file was named with --syntax.
std::string LoadSyntax(const Options& options, TSyntax& syntax) {
    if (options.SyntaxFile) {
        // A syntax file named on purpose must exist: a mistyped name would
        // otherwise grade with the built-in mnemonics without a word.
        RequireExistingFile(*options.SyntaxFile);
        syntax.LoadFromFile(*options.SyntaxFile);
        return {};
    }
    // When the search finds nothing, the built-in mnemonics are used and the empty name goes back
    // to the caller.
    const std::string file = FindSyntaxFile(SyntaxSearchPlaces(ExecutableDir()));
    if (file.empty()) {
        syntax.LoadDefaults();
    } else {
        syntax.LoadFromFile(file);
    }
    return file;
}

TTextLineList ReadProgram(const Options& options) {
    if (!options.Program) {
        // The message names the command, for example "run braucht ein Programm.".
        throw UsageError(options.Command + " braucht ein Programm.");
    }
    return ReadProgramFile(*options.Program).Lines;
}

// Writes the messages of the syntax test to out and returns kOk or kFailed. --max-steps is
// rejected because nothing is run here.
int Check(const Options& options, std::ostream& out) {
    if (options.MaxSteps) {
        throw UsageError("--max-steps gilt nur f\xFCr run.");
    }
    TSyntax syntax;
    LoadSyntax(options, syntax);
    const TTextLineList program = ReadProgram(options);
    TStreamSink sink(out);
    const bool passed = RunSyntaxTest(program, syntax, sink, kMessageLimit);
    sink.Flush();
    return passed ? kOk : kFailed;
}

constexpr const char* kOutOfMemory = "Der Speicher reicht nicht aus. Abbruch.";
constexpr const char* kUnexpected = "Unerwarteter Fehler, Abbruch: ";

// The typed value is written after the prompt, so the output reads like a dialogue: "Bitte geben
// Sie eine Zahl ein: 7".
constexpr const char* kPrompt = "Bitte geben Sie eine Zahl ein: ";

// The steps come in this order: syntax, program, interpreter, then the syntax test with its
// messages on err, and only then the run with its output on out. A failed syntax test returns
// kFailed before anything runs.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    TSyntax syntax;
    LoadSyntax(options, syntax);
    const TTextLineList program = ReadProgram(options);
    // Made first, as the workbench does at start-up: an impossible stack
    // size is a set-up error, not a failed program.
    TQuarnelInterpreter interpreter(nullptr, syntax);
    {
        // Scoped, so the destructor writes the messages to err before the program starts.
        TStreamSink messages(err);
        if (!RunSyntaxTest(program, syntax, messages, kMessageLimit)) {
            return kFailed;
        }
    }

    TStreamSink console(out);
    // When input runs out, the prompt is written alone and the value is 0. Otherwise the line is
    // trimmed and converted, and text that does not parse also gives 0: " 12 " gives 12, "abc"
    // gives 0.
    interpreter.OnReadInt = [&](TQuarnelInterpreter&, std::int32_t& value) {
        console.Flush(); // what was written so far belongs before the answer
        std::string line;
        if (!std::getline(in, line)) {
            console.Add(kPrompt);
            value = 0;
            return;
        }
        const std::string typed = Trim(line);
        // The terminal speaks UTF-8; bytes that are not UTF-8 are taken as
        // they are.
        const std::string text = Utf8ToCp1252(typed).value_or(typed);
        console.Add(kPrompt + text);
        value = ParseNumber(text).value_or(0);
    };
    // steps counts the calls of ProcessMessages and is used only when --max-steps is given. With a
    // limit of 3, the third call asks for the abort.
    std::int64_t steps = 0;
    bool limitReached = false;
    if (options.MaxSteps) {
        interpreter.ProcessMessages = [&](TQuarnelInterpreter& sender) {
            if (++steps >= *options.MaxSteps) {
                sender.AbortRequested = true;
                // Tells this abort apart from any other abort, which still ends with kOk.
                limitReached = true;
            }
        };
    }
    // Marks the end of the program with a line and two blank lines.
    interpreter.OnProgramEnd = [&](TQuarnelInterpreter&) {
        console.Add("--- Programmende ---");
        console.Add("");
        console.Add("");
    };
    interpreter.SetSource(program);
    interpreter.Execute(console);
    // Only a failure and an abort caused by the step limit give an exit code other than kOk.
    switch (interpreter.GetEndReason()) {
    case TQuarnelInterpreter::TEndReason::Failure:
        return kRunError;
    case TQuarnelInterpreter::TEndReason::Abort:
        return limitReached ? kStepLimit : kOk;
    case TQuarnelInterpreter::TEndReason::None:
    case TQuarnelInterpreter::TEndReason::Paused: // no stop lines here
    case TQuarnelInterpreter::TEndReason::End:
    case TQuarnelInterpreter::TEndReason::PastLastLine:
        return kOk;
    }
    // Reached only by values outside the listed enumerators.
    return kOk;
}

int Mnemonics(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.Program || options.MaxSteps) {
        throw UsageError("mnemonics erwartet kein Programm und kein --max-steps.");
    }
    TSyntax syntax;
    const std::string file = LoadSyntax(options, syntax);
    // The note tells which file or the built-in defaults were used; a file named with --syntax
    // needs no note.
    if (!options.SyntaxFile) {
        // Standard output carries only the reference, which scripts compare.
        err << Cp1252ToUtf8(SyntaxFileNote(file)) << '\n';
    }
    TStreamSink sink(out);
    AppendMnemonicList(&syntax, sink);
    sink.Flush();
    return kOk;
}

} // namespace

// Help and version count only as the sole argument, so "--help run" goes to ParseOptions and fails
// there as an unknown option. The test command is checked before ParseOptions because that parser
// would reject its --jobs, --format and several programs.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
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
    try {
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
    } catch (const UsageError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.Message) << "\n" << kUsageText;
        return kUsage;
    } catch (const TFileError& e) {
        // The file name is the system's own, already UTF-8.
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.Before()) << e.Path() << Cp1252ToUtf8(e.After())
            << '\n';
        return kUsage;
    } catch (const TStackSizeError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.what()) << '\n';
        return kUsage;
    } catch (const std::bad_alloc&) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(kOutOfMemory) << '\n';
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
