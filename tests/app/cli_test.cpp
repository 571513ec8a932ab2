#include "cli_call.h"
#include "cli_commands.h"
#include "default_mnemonic_list.h"
#include "scoped_environment.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, kUsage) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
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
