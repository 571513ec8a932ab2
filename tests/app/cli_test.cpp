#include "cli_call.h"
#include "cli_commands.h"
#include "default_mnemonic_list.h"
#include "scoped_environment.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace quarnel::cli {
namespace {

using test::TempDir;
using Result = test::CliResult;
using test::Cli;

TEST(Cli, MnemonicsFromAGivenSyntaxFileInUtf8) {
    TempDir dir;
    const std::string ini = dir.Write("s.ini", "[BasicOperators]\nReadInt=l\xE4s\n");
    const Result r = Cli({"mnemonics", "--syntax", ini});
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n[Standard-Befehle:]\nl\u00E4s N --> Zahl von Console lesen und in "
                         "Stack an Position N schreiben.\n\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n[Zus\u00E4tzliche Befehle:]\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("print Text --> Text auf Console ausgeben.\n"));
}

TEST(Cli, MnemonicsWithTheBuiltInSyntaxAreTheWholeReference) {
    TempDir dir;
    const Result r = Cli({"mnemonics", "--syntax", dir.Write("leer.ini", "")});
    std::string expected;
    for (const std::string& line : test::DefaultMnemonicListUtf8()) {
        expected += line + "\n";
    }
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.out, expected);
}

// Without --syntax the runner looks the file up; nothing lies beside the
// test binary, so the user's config folder is the first place that has one.
TEST(Cli, MnemonicsNameTheLookedUpFileOnStandardError) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path / "quarnel32");
    const std::string ini = dir.Write("quarnel32/Syntax.ini", "[BasicOperators]\nReadInt=lies\n");
    test::ScopedEnvironment env;
    env.Set("XDG_CONFIG_HOME", dir.Path.c_str());
    const Result r = Cli({"mnemonics"});
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.err, "Befehlssatz aus " + ini + "\n");
    EXPECT_NE(r.out.find("\n[Standard-Befehle:]\nlies N --> "), std::string::npos) << r.out;

    // The other commands read the same file and keep standard error for the
    // syntax test.
    const std::string program = dir.Write("p.txt", "lies 0\nend.\n");
    const Result run = Cli({"run", program}, "7\n");
    EXPECT_EQ(run.code, kOk);
    EXPECT_EQ(run.err, "--- keine Syntax-Fehler gefunden ---\n");
}

// A program saved by a UTF-8 editor with a byte-order mark runs as it reads:
// the mark is no part of the first command, the umlauts are umlauts.
TEST(Cli, RunsAUtf8ProgramWithAByteOrderMark) {
    TempDir dir;
    const std::string program = dir.Write("utf8.txt", "\xEF\xBB\xBFprint Gr\xC3\xBC\xC3\x9F"
                                                      "e\r\nend.\r\n");
    const Result r = Cli({"run", program});
    EXPECT_EQ(r.code, kOk);
    EXPECT_EQ(r.err, "--- keine Syntax-Fehler gefunden ---\n");
    EXPECT_NE(r.out.find("Gr\u00FC\u00DFe"), std::string::npos) << r.out;
}

TEST(Cli, UsageErrorsAndUnreadableFilesExitWithTwo) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "Es fehlt ein Befehl."},
        {{"tanzen"}, "Unbekannter Befehl: tanzen"},
        {{"mnemonics", "--syntax"}, "--syntax braucht einen Dateinamen."},
        {{"mnemonics", "--farbe"}, "Unbekannte Option: --farbe"},
        {{"mnemonics", "prog.txt"}, "mnemonics erwartet kein Programm und kein --max-steps."},
        {{"mnemonics", "--syntax", dir.Path.string()}, "kann nicht gelesen werden"},
        {{"run", "--max-steps", "0", "p.txt"}, "--max-steps braucht eine ganze Zahl ab 1."},
        {{"run", "--max-steps"}, "--max-steps braucht eine ganze Zahl ab 1."},
        {{"check", "--max-steps", "5", "p.txt"}, "--max-steps gilt nur f\u00FCr run."},
        {{"run"}, "run braucht ein Programm."},
        {{"mnemonics", "--syntax", dir.File("vertippt.ini")},
         "vertippt.ini\" kann nicht gelesen werden"},
        {{"run", dir.File("fehlt.txt")}, "fehlt.txt\" kann nicht gelesen werden"},
        {{"run", dir.File("\u03A9mega.txt")}, "/\u03A9mega.txt\" kann nicht gelesen werden"},
        {{"run", "--syntax", dir.Write("neg.ini", "[GeneralSettings]\nStackSize=-4\n"),
          dir.Write("p.txt", "end.")},
         "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
        // Endless or huge inputs are refused before they exhaust the memory.
        {{"check", "/dev/zero"},
         "Die Datei \"/dev/zero\" kann nicht gelesen werden: Sie ist gr\u00F6\u00DFer als 64 MiB."},
        {{"check", "--syntax", "/dev/zero", dir.Write("q.txt", "end.")},
         "Die Datei \"/dev/zero\" kann nicht gelesen werden: Sie ist gr\u00F6\u00DFer als 64 MiB."},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, kUsage) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// n equal labels give n(n-1)/2 messages; the runner writes the first
// kMessageLimit of them and one line for the rest, quickly (the ctest
// TIMEOUT of this binary guards the time).
TEST(Cli, FloodOfCheckerMessagesEndsAfterTheLimitWithOneLineForTheRest) {
    TempDir dir;
    std::string program;
    for (int i = 0; i < 10000; ++i) {
        program += ":\n";
    }
    const std::string file = dir.Write("labels.txt", program);
    // 49,995,000 pairs, 10,000 unused labels and the missing End command.
    const std::uint64_t total = 49995000ull + 10000ull + 1ull;
    const std::string closing =
        "--- " + std::to_string(total - kMessageLimit) + " weitere Meldungen nicht angezeigt ---\n";
    const std::string first = "Fehler [Zeile: 9999] Das Label : wurde schon verwendet\n";

    const Result check = Cli({"check", file});
    EXPECT_EQ(check.code, kFailed);
    EXPECT_EQ(static_cast<std::uint64_t>(std::count(check.out.begin(), check.out.end(), '\n')),
              kMessageLimit + 1);
    EXPECT_TRUE(check.out.starts_with(first));
    EXPECT_TRUE(check.out.ends_with(closing)) << check.out.substr(check.out.size() - 200);

    const Result run = Cli({"run", file});
    EXPECT_EQ(run.code, kFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, check.out);
}

// A stream buffer whose every write fails, like a full disk behind stdout.
class TFailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Cli, AnUnexpectedFailureBecomesAGermanMessageAndExitCodeFive) {
    TempDir dir;
    TFailingBuffer failing;
    std::ostream out(&failing);
    out.exceptions(std::ios::badbit);
    std::istringstream in;
    std::ostringstream err;
    const int code = Main({"check", dir.Write("p.txt", "lade 1\n")}, in, out, err);
    EXPECT_EQ(code, kInternal);
    EXPECT_TRUE(err.str().starts_with("quarnel32-cli: Unerwarteter Fehler, Abbruch: "))
        << err.str();
}

TEST(Cli, HelpAndVersion) {
    EXPECT_EQ(Cli({"--version"}).out, "Quarnel32 0.3\n");
    const Result help = Cli({"--help"});
    EXPECT_EQ(help.code, kOk);
    EXPECT_NE(help.out.find("quarnel32-cli run       [--syntax DATEI] [--max-steps N] PROGRAMM"),
              std::string::npos);
}

} // namespace
} // namespace quarnel::cli
