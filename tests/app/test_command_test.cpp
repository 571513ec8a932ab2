/*
 * Tests the test command, which grades each given program against the cases of a test file and
 * reports per case, per program and in total. Each test calls the command-line entry through Cli
 * and checks the exit code, standard output and standard error it captured. The tests cover the
 * text report, usage errors, options before the command, parallel grading, the CSV layout and the
 * bound on syntax messages, which must hold in every report format.
 */
#include "cli_call.h"
#include "cli_commands.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quarnel::cli {
namespace {

using test::TempDir;
using Result = test::CliResult;
using test::Cli;

// Two cases, each reading two numbers and expecting two output lines; only the second line depends
// on the sum.
constexpr const char* kTests = "[Fall: zwei positive Zahlen]\n"
                               "Eingabe: 17 25\nAusgabe: Die Summe ist:\nAusgabe: 42\n"
                               "[Fall: negativ und positiv]\n"
                               "Eingabe: -5 5\nAusgabe: Die Summe ist:\nAusgabe: 0\n";
constexpr const char* kGood = "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nprint Die Summe ist:\n"
                              "writ 2\nend.\n";
constexpr const char* kWrong = "read 0\nread 1\nlade 0\nsub- 1\nstor 2\nprint Die Summe ist:\n"
                               "writ 2\nend.\n";

// A class: every kind of submission, several times over.
std::vector<std::string> WriteClass(const TempDir& dir, int rounds) {
    // One program for each way a submission can go: right, wrong output, syntax error, empty file,
    // a loop without output and a loop that prints.
    const std::pair<const char*, const char*> kinds[] = {
        {"gut", kGood},
        {"falsch", kWrong},
        {"syntax", "lade 0\nfoo 3\nend.\n"},
        {"leer", ""},
        {"endlos", ":l\ngoto :l\nend.\n"},
        {"gespraechig", ":l\nprint x\ngoto :l\nend.\n"},
    };
    std::vector<std::string> files;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, text] : kinds) {
            files.push_back(dir.Write(name + std::to_string(round) + ".txt", text));
        }
        // A name that is never written, so every round also holds a program that cannot be read;
        // each round thus gives seven programs.
        files.push_back(dir.File("fehlt" + std::to_string(round) + ".txt"));
    }
    return files;
}

TEST(TestCommand, ReportsEachCaseTheFirstDifferenceAndTheTotals) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    const std::string good = dir.Write("gut.txt", kGood);
    const std::string wrong = dir.Write("falsch.txt", kWrong);
    // "end" without its dot makes two findings on the same line: it is no valid operation, and the
    // End command is missing. "Zeile: 1" names the second line because the checker reports its
    // zero-based index.
    const std::string broken = dir.Write("kaputt.txt", "lade 0\nend\n");
    const Result r = Cli({"test", tests, good, wrong, broken});
    EXPECT_EQ(r.code, kFailed);
    EXPECT_EQ(r.err, "");
    // A program failing the syntax test counts all its cases as failed, so the totals are 1 of 3
    // programs and 2 of 6 cases.
    EXPECT_EQ(r.out,
              "== " + good +
                  "\n"
                  "bestanden: Fall \u201Ezwei positive Zahlen\u201C\n"
                  "bestanden: Fall \u201Enegativ und positiv\u201C\n" +
                  good +
                  ": 2 von 2 F\u00E4llen bestanden\n\n"
                  "== " +
                  wrong +
                  "\n"
                  "FEHLER:    Fall \u201Ezwei positive Zahlen\u201C: Ausgabezeile 2: erwartet "
                  "\u201E42\u201C, erhalten \u201E-8\u201C\n"
                  "FEHLER:    Fall \u201Enegativ und positiv\u201C: Ausgabezeile 2: erwartet "
                  "\u201E0\u201C, erhalten \u201E-10\u201C\n" +
                  wrong +
                  ": 0 von 2 F\u00E4llen bestanden\n\n"
                  "== " +
                  broken +
                  "\n"
                  "Syntaxtest nicht bestanden:\n"
                  "  Fehler [Zeile: 1] end ist keine g\u00FCltige Operation oder  kein passendes "
                  "Argument.\n"
                  "  Fehler [Zeile: 1] end. fehlt.\n" +
                  broken +
                  ": 0 von 2 F\u00E4llen bestanden\n\n"
                  "Gesamt: 1 von 3 Programmen vollst\u00E4ndig bestanden, 2 von 6 F\u00E4llen "
                  "bestanden\n");
    // With only the good program every case passes and the exit code turns to kOk.
    EXPECT_EQ(Cli({"test", tests, good}).code, kOk);
}

TEST(TestCommand, UsageErrorsAndBadTestFilesExitWithTwoBeforeGrading) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    const std::string good = dir.Write("gut.txt", kGood);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"test"}, "test braucht eine Testdatei und mindestens ein Programm."},
        {{"test", tests}, "test braucht eine Testdatei und mindestens ein Programm."},
        {{"test", "--jobs", "0", tests, good}, "--jobs braucht eine ganze Zahl von 1 bis 256."},
        {{"test", "--jobs"}, "--jobs braucht einen Wert."},
        {{"test", "--format", "xml", tests, good},
         "--format kennt text, csv, json und junit, nicht xml."},
        {{"test", "--max-steps", "5", tests, good}, "Unbekannte Option f\u00FCr test: --max-steps"},
        {{"test", dir.File("fehlt.test"), good}, "fehlt.test\" kann nicht gelesen werden"},
        {{"test", dir.Write("kaputt.test", "[Fall: a]\nAusgabe 1\n"), good},
         "kaputt.test\u201C, Zeile 2: erwartet \u201E[Fall: Name]\u201C"},
        {{"test", "--syntax", dir.File("vertippt.ini"), tests, good},
         "vertippt.ini\" kann nicht gelesen werden"},
        {{"test", "--syntax", dir.Write("neg.ini", "[GeneralSettings]\nStackSize=-4\n"), tests,
          good},
         "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
    };
    // Each case must end before any grading: exit code kUsage, nothing on standard output, the
    // message on standard error.
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, kUsage) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(TestCommand, OptionsMayStandBeforeTheCommandAndSyntaxFilesAreUsed) {
    TempDir dir;
    // Renames the Load command to hole, so the program is only valid with this file.
    const std::string syntax = dir.Write("s.ini", "[BasicOperators]\nLoad=hole\n");
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 7\n");
    const std::string program = dir.Write("p.txt", "data 7\nstor 0\nhole 0\nend.\n");
    EXPECT_EQ(Cli({"--syntax", syntax, "test", tests, program}).code, kOk);
    // Without the syntax file hole is no command, the syntax test fails and so does the case.
    EXPECT_EQ(Cli({"test", tests, program}).code, kFailed);
}

TEST(TestCommand, ParallelGradingGivesTheSameReportsAsSerial) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    // Six rounds give 42 programs, enough for seven threads to finish out of order.
    const std::vector<std::string> programs = WriteClass(dir, 6);
    for (const char* format : {"text", "csv", "json", "junit"}) {
        std::vector<std::string> serial{"test", "--jobs", "1", "--format", format, tests};
        serial.insert(serial.end(), programs.begin(), programs.end());
        std::vector<std::string> parallel = serial;
        // Index 2 is the value after --jobs; equal output means the reports keep the order of the
        // program arguments whatever the threads do.
        parallel[2] = "7";
        const Result one = Cli(serial);
        const Result many = Cli(parallel);
        EXPECT_EQ(one.code, kFailed);
        EXPECT_EQ(many.code, one.code) << format;
        EXPECT_EQ(many.out, one.out) << format;
    }
}

TEST(TestCommand, CsvHasOneRowPerProgramAndOneColumnPerCase) {
    TempDir dir;
    // The case name "c" holds quotes, so its CSV header is quoted and its quotes doubled; fields
    // are separated by semicolons.
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 0\n[Fall: \"c\"]\nAkku: 1\n");
    const std::string zero = dir.Write("null.txt", "end.\n");
    const std::string missing = dir.File("fehlt.txt");
    const std::string broken = dir.Write("kaputt.txt", "foo\n");
    const Result r = Cli({"test", "--format", "csv", tests, zero, missing, broken});
    EXPECT_EQ(r.code, kFailed);
    // end. leaves the accumulator at 0, so the program passes case a and fails c: one passed case
    // of two, with an empty remark.
    EXPECT_EQ(r.out, "Programm;Bestanden;F\u00E4lle;a;\"\"\"c\"\"\";Bemerkung\n" + zero +
                         ";1;2;1;0;\n" + missing + ";0;2;0;0;Datei nicht lesbar\n" + broken +
                         ";0;2;0;0;Syntaxtest nicht bestanden\n");
}

// A few bytes of equal labels make millions of messages: every format keeps
// check's limit, and JUnit, which repeats them in each failed case, shows
// there a short excerpt and the whole list once per suite.
TEST(TestCommand, SyntaxMessagesAreBoundedAndJUnitRepeatsOnlyAnExcerpt) {
    TempDir dir;
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 0\n[Fall: b]\nAkku: 1\n");
    std::string labels;
    for (int i = 0; i < 3000; ++i) {
        labels += ":\n";
    }
    const std::string program = dir.Write("marken.txt", labels);
    // 3000 equal labels give 2999 * 3000 / 2 = 4,498,500 duplicate pairs, 3000 unused-label hints
    // and the missing End command; rest is what lies past the limit.
    const std::string rest = std::to_string(2999ull * 3000 / 2 + 3000 + 1 - kMessageLimit);

    const Result text = Cli({"test", tests, program});
    EXPECT_EQ(text.code, kFailed);
    // Header line, heading, kMessageLimit messages, the line for the rest, the program summary, a
    // blank line and the total: kMessageLimit + 6.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), kMessageLimit + 6);
    EXPECT_NE(text.out.find("  --- " + rest + " weitere Meldungen nicht angezeigt ---\n"),
              std::string::npos);

    const Result junit = Cli({"test", "--format", "junit", tests, program});
    EXPECT_EQ(junit.code, kFailed);
    // The bounded list has kMessageLimit + 1 lines; a failure shows five of them and names the
    // count of the others, with newlines escaped as &#10;.
    const std::string excerpt = "--- " + std::to_string(kMessageLimit + 1 - 5) +
                                " weitere Meldungen in system-out der Testsuite ---&#10;"
                                "</failure>";
    std::size_t failures = 0;
    for (std::size_t at = junit.out.find(excerpt); at != std::string::npos;
         at = junit.out.find(excerpt, at + 1)) {
        ++failures;
    }
    // Both cases fail, so the excerpt appears once for each.
    EXPECT_EQ(failures, 2u);
    const std::size_t out = junit.out.find("<system-out>");
    ASSERT_NE(out, std::string::npos);
    const std::string all = junit.out.substr(out, junit.out.find("</system-out>") - out);
    std::size_t lines = 0;
    for (std::size_t at = all.find("&#10;"); at != std::string::npos;
         at = all.find("&#10;", at + 1)) {
        ++lines;
    }
    // The suite's system-out carries the whole bounded list once.
    EXPECT_EQ(lines, kMessageLimit + 1);
    // Repeating the full list in each failure would exceed this size.
    EXPECT_LT(junit.out.size(), 20u * 1024 * 1024);
}

} // namespace
} // namespace quarnel::cli
