#include "cli_commands.h"

#include "executable_dir.h"
#include "file_io.h"
#include "mnemonic_list.h"
#include "syntax.h"
#include "text1252.h"

#include <istream>
#include <optional>
#include <ostream>

namespace quarnel::cli {

namespace {

constexpr const char* kVersion = "Quarnel32 0.3";

constexpr const char* kUsageText =
    "Aufruf:\n"
    "  quarnel32-cli check     [--syntax DATEI] PROGRAMM\n"
    "  quarnel32-cli run       [--syntax DATEI] [--max-steps N] PROGRAMM\n"
    "  quarnel32-cli mnemonics [--syntax DATEI]\n"
    "  quarnel32-cli --help | --version\n";

// Writes Windows-1252 lines to a UTF-8 stream, each ending in "\n".
class TStreamSink : public TLineSink {
public:
    explicit TStreamSink(std::ostream& stream) : Stream(stream) {}
    void Add(std::string text) override { Stream << Cp1252ToUtf8(text) << '\n'; }

private:
    std::ostream& Stream;
};

struct Options {
    std::string Command;
    std::optional<std::string> SyntaxFile;
    std::optional<std::string> Program;
};

class UsageError {
public:
    explicit UsageError(std::string message) : Message(std::move(message)) {}
    std::string Message;
};

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--syntax") {
            if (i + 1 >= args.size()) {
                throw UsageError("--syntax braucht einen Dateinamen.");
            }
            options.SyntaxFile = args[++i];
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

void LoadSyntax(const Options& options, TSyntax& syntax) {
    syntax.LoadFromFile(options.SyntaxFile.value_or(ExecutableDir() + "Syntax.ini"));
}

int Mnemonics(const Options& options, std::ostream& out) {
    if (options.Program) {
        throw UsageError("mnemonics erwartet kein Programm.");
    }
    TSyntax syntax;
    LoadSyntax(options, syntax);
    TStreamSink sink(out);
    AppendMnemonicList(&syntax, sink);
    return kOk;
}

} // namespace

int Main(const std::vector<std::string>& args, std::istream& /*in*/, std::ostream& out,
         std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kVersion << " - Befehlszeilen-Werkzeug\n\n" << kUsageText;
        return kOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << kVersion << '\n';
        return kOk;
    }
    try {
        const Options options = ParseOptions(args);
        if (options.Command == "mnemonics") {
            return Mnemonics(options, out);
        }
        throw UsageError("Unbekannter Befehl: " + options.Command);
    } catch (const UsageError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.Message) << "\n" << kUsageText;
        return kUsage;
    } catch (const TFileError& e) {
        err << "quarnel32-cli: " << Cp1252ToUtf8(e.what()) << '\n';
        return kUsage;
    }
}

} // namespace quarnel::cli
