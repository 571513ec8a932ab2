#include "answer_line.h"
#include "cli_call.h"
#include "cli_commands.h"
#include "default_mnemonic_list.h"
#include "quarnel_stack.h"
#include "scoped_environment.h"
#include "syntax_loader.h"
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
        std::string message;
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
         "vertippt.ini\u201C kann nicht gelesen werden"},
        {{"run", dir.File("fehlt.txt")},
         "Die Datei \u201E" + dir.File("fehlt.txt") +
             "\u201C kann nicht gelesen werden: Datei oder Ordner nicht gefunden."},
        {{"run", dir.File("\u03A9mega.txt")}, "/\u03A9mega.txt\u201C kann nicht gelesen werden"},
        {{"run", "--syntax", dir.Write("neg.ini", "[GeneralSettings]\nStackSize=-4\n"),
          dir.Write("p.txt", "end.")},
         "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
        // Endless inputs are refused before they are opened.
        {{"check", "/dev/zero"},
         "Die Datei \u201E/dev/zero\u201C kann nicht gelesen werden: Sie "
         "ist keine gew\u00F6hnliche Datei, sondern ein Ger\u00E4t."},
        {{"check", "--syntax", "/dev/zero", dir.Write("q.txt", "end.")},
         "Die Datei \u201E/dev/zero\u201C kann nicht gelesen werden: Sie ist keine "
         "gew\u00F6hnliche Datei, sondern ein Ger\u00E4t."},
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, kUsage) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The syntax file is checked once, where it is loaded, so every command
// refuses what run cannot work with.
TEST(Cli, EveryCommandRefusesAStackSizeTheMachineCannotHave) {
    TempDir dir;
    const std::string program = dir.Write("p.txt", "end.\n");
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 0\n");
    struct Case {
        const char* stackSize;
        const char* message;
    };
    const Case cases[] = {
        {"2147483647", "quarnel32-cli: Die Stack-Gr\u00F6\u00DFe 2147483647 ist zu gro\u00DF: "
                       "erlaubt sind h\u00F6chstens 1048576 Zellen.\n"},
        {"1048577", "quarnel32-cli: Die Stack-Gr\u00F6\u00DFe 1048577 ist zu gro\u00DF: "
                    "erlaubt sind h\u00F6chstens 1048576 Zellen.\n"},
        {"-1", "quarnel32-cli: Die Stack-Gr\u00F6\u00DFe -1 ist ung\u00FCltig: Sie darf nicht "
               "negativ sein.\n"},
    };
    for (const Case& c : cases) {
        const std::string ini =
            dir.Write("s.ini", std::string("[GeneralSettings]\nStackSize=") + c.stackSize + "\n");
        for (const std::vector<std::string>& args : {
                 std::vector<std::string>{"check", "--syntax", ini, program},
                 std::vector<std::string>{"run", "--syntax", ini, program},
                 std::vector<std::string>{"test", "--syntax", ini, tests, program},
                 std::vector<std::string>{"mnemonics", "--syntax", ini},
             }) {
            const Result r = Cli(args);
            EXPECT_EQ(r.code, kUsage) << args[0] << " " << c.stackSize;
            EXPECT_EQ(r.out, "") << args[0] << " " << c.stackSize;
            EXPECT_EQ(r.err, c.message) << args[0];
        }
    }
    // The largest stack there may be is accepted by all of them.
    const std::string largest = dir.Write("s.ini", "[GeneralSettings]\nStackSize=1048576\n");
    EXPECT_EQ(Cli({"check", "--syntax", largest, program}).code, kOk);
    EXPECT_EQ(Cli({"run", "--syntax", largest, program}).code, kOk);
    EXPECT_EQ(Cli({"test", "--syntax", largest, tests, program}).code, kOk);
}

// A line too long for a number reads as 0, as a line that is no number does,
// even when it would make one; only its beginning is kept and shown.
TEST(Cli, AnAnswerLineTooLongForANumberReadsAsZero) {
    TempDir dir;
    const std::string program = dir.Write("lies.txt", "read 0\nwrit 0\nread 1\nwrit 1\nend.\n");
    const std::string zeros(kMaxAnswerBytes, '0');
    const Result r = Cli({"run", program}, zeros + "5\n 7\n");
    EXPECT_EQ(r.code, kOk) << r.err;
    EXPECT_EQ(r.out, "Bitte geben Sie eine Zahl ein: " + zeros +
                         "\n1: writ 0\t<Stack[0]> = 0\n"
                         "Bitte geben Sie eine Zahl ein: 7\n3: writ 1\t<Stack[1]> = 7\n"
                         "--- Programmende ---\n\n\n");
    // At the bound itself the line is still a number.
    EXPECT_NE(Cli({"run", program}, zeros.substr(1) + "5\n").out.find("<Stack[0]> = 5\n"),
              std::string::npos);
}

// The output buffer holds 64 KiB: lines longer than that, lines that grow
// when converted to UTF-8 and lines across the buffer's end all arrive whole.
TEST(Cli, LongAndNonAsciiLinesReachTheOutputWhole) {
    TempDir dir;
    std::string program;
    std::string expected;
    auto print = [&](const std::string& cp1252, const std::string& utf8) {
        program += "print " + cp1252 + "\n";
        expected += utf8 + "\n";
    };
    for (int i = 0; i < 3000; ++i) {
        print("Zeile " + std::to_string(i), "Zeile " + std::to_string(i));
        print("\xE4\x80" + std::to_string(i), "\u00E4\u20AC" + std::to_string(i));
    }
    std::string longCp1252, longUtf8;
    for (int i = 0; i < 30000; ++i) {
        longCp1252 += "\x80";
        longUtf8 += "\u20AC";
    }
    print(longCp1252, longUtf8);
    print(std::string(70000, 'x'), std::string(70000, 'x'));
    print("Ende", "Ende");
    const Result r = Cli({"run", dir.Write("lang.txt", program + "end.\n")});
    EXPECT_EQ(r.code, kOk) << r.err;
    EXPECT_TRUE(r.out == expected + "--- Programmende ---\n\n\n") << r.out.size();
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
