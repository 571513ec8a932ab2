/*
 * Tests the test command, which grades one or more program files against a test file of named
 * cases and reports on standard output in text, csv, summary, junit and further formats. Each test
 * writes its files into a TempDir, runs Cli with an argument vector and compares exit code,
 * standard output and standard error. kTests, kGood and kWrong form a two-case addition exercise
 * with a correct program and one that subtracts, and WriteClass builds a mixed class of
 * submissions from them. The tests expect kOk when every program passes, kFailed when grading
 * found a failure, and kUsage with an empty standard output for errors found before grading.
 */
#include "cli_call.h"
#include "cli_commands.h"
#include "scoped_environment.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace quarnel::cli {
namespace {

using test::TempDir;
using Result = test::CliResult;
using test::Cli;

// Each case feeds two numbers and expects the heading line and then the sum; with no Punkte line a
// case is worth 1 point, as the expected totals of 2 von 2 Punkten show.
constexpr const char* kTests = "[Fall: zwei positive Zahlen]\n"
                               "Eingabe: 17 25\nAusgabe: Die Summe ist:\nAusgabe: 42\n"
                               "[Fall: negativ und positiv]\n"
                               "Eingabe: -5 5\nAusgabe: Die Summe ist:\nAusgabe: 0\n";
// Reads both numbers into cells 0 and 1, adds cell 1 to cell 0 in the accumulator, stores the sum
// in cell 2 and prints it under the heading.
constexpr const char* kGood = "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nprint Die Summe ist:\n"
                              "writ 2\nend.\n";
// Differs from kGood only by sub-, so the heading still matches and the second output line fails:
// 17 and 25 give 17 - 25 = -8, and -5 and 5 give -10.
constexpr const char* kWrong = "read 0\nread 1\nlade 0\nsub- 1\nstor 2\nprint Die Summe ist:\n"
                               "writ 2\nend.\n";

// A class: every kind of submission, several times over.
std::vector<std::string> WriteClass(const TempDir& dir, int rounds) {
    // The kinds cover a right answer, a wrong answer, a syntax error, an empty file, an endless
    // silent loop that meets the step limit and an endless printing loop that meets the output
    // limit.
    const std::pair<const char*, const char*> kinds[] = {
        {"gut", kGood},
        {"falsch", kWrong},
        {"syntax", "lade 0\nfoo 3\nend.\n"},
        {"leer", ""},
        {"endlos", ":l\ngoto :l\nend.\n"},
        {"gespraechig", ":l\nprint x\ngoto :l\nend.\n"},
    };
    // The order of the list is fixed, so a serial and a parallel run get the same submissions in
    // the same order.
    std::vector<std::string> files;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, text] : kinds) {
            // The round number in the name keeps the paths of different rounds apart, so no file
            // overwrites another.
            files.push_back(dir.Write(name + std::to_string(round) + ".txt", text));
        }
        // This path is never written, so every round also holds one unreadable submission, making
        // seven files per round.
        files.push_back(dir.File("fehlt" + std::to_string(round) + ".txt"));
    }
    return files;
}

// The text report gives a block per program with a line per case, and a last line that adds up the
// whole class.
TEST(TestCommand, ReportsEachCaseTheFirstDifferenceAndTheTotals) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    const std::string good = dir.Write("gut.txt", kGood);
    const std::string wrong = dir.Write("falsch.txt", kWrong);
    const std::string broken = dir.Write("kaputt.txt", "lade 0\nend\n");
    const Result r = Cli({"test", tests, good, wrong, broken});
    // One program of three passes fully, so the run as a whole fails; the last check shows that
    // the good program alone exits with kOk.
    EXPECT_EQ(r.code, kFailed);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "== " + good +
                  "\n"
                  "bestanden: Fall \u201Ezwei positive Zahlen\u201C\n"
                  "bestanden: Fall \u201Enegativ und positiv\u201C\n" +
                  good +
                  ": 2 von 2 F\u00E4llen bestanden, 2 von 2 Punkten\n\n"
                  "== " +
                  wrong +
                  "\n"
                  "FEHLER:    Fall \u201Ezwei positive Zahlen\u201C: Ausgabezeile 2: erwartet "
                  "\u201E42\u201C, erhalten \u201E-8\u201C\n"
                  "FEHLER:    Fall \u201Enegativ und positiv\u201C: Ausgabezeile 2: erwartet "
                  "\u201E0\u201C, erhalten \u201E-10\u201C\n" +
                  wrong +
                  ": 0 von 2 F\u00E4llen bestanden, 0 von 2 Punkten\n\n"
                  "== " +
                  broken +
                  "\n"
                  "Syntaxtest nicht bestanden:\n"
                  "  Fehler [Zeile: 1] end ist keine g\u00FCltige Operation oder  kein passendes "
                  "Argument.\n"
                  "  Fehler [Zeile: 1] end. fehlt.\n" +
                  broken +
                  ": 0 von 2 F\u00E4llen bestanden, 0 von 2 Punkten\n\n"
                  "Gesamt: 1 von 3 Programmen vollst\u00E4ndig bestanden, 2 von 6 F\u00E4llen "
                  "bestanden\n");
    EXPECT_EQ(Cli({"test", tests, good}).code, kOk);
}

// Each case is a usage error or a bad test file, so the run stops before any program is graded.
TEST(TestCommand, UsageErrorsAndBadTestFilesExitWithTwoBeforeGrading) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    const std::string good = dir.Write("gut.txt", kGood);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"test"}, "test braucht eine Testdatei und mindestens ein Programm."},
        {{"test", tests}, "test braucht eine Testdatei und mindestens ein Programm."},
        {{"test", "--jobs", "0", tests, good}, "--jobs braucht eine ganze Zahl von 1 bis 256."},
        {{"test", "--jobs"}, "--jobs braucht einen Wert."},
        {{"test", "--format", "xml", tests, good},
         "--format kennt text, csv, json, junit, summary, tap, classroom, coderunner und proforma, "
         "nicht "
         "xml."},
        {{"test", "--exit-code", "immer", tests, good},
         "--exit-code kennt bewertung und bericht, nicht immer."},
        {{"test", "--format", "coderunner", tests, good, good},
         "--format coderunner bewertet genau ein Programm."},
        {{"test", "--format", "proforma", tests, good, good},
         "--format proforma bewertet genau ein Programm."},
        {{"test", "--max-steps", "5", tests, good}, "Unbekannte Option f\u00FCr test: --max-steps"},
        {{"test", dir.File("fehlt.test"), good}, "fehlt.test\u201C kann nicht gelesen werden"},
        {{"test", dir.Write("kaputt.test", "[Fall: a]\nAusgabe 1\n"), good},
         "kaputt.test\u201C, Zeile 2: erwartet \u201E[Fall: Name]\u201C"},
        // The text report has no form for a broken test file: it still fails.
        {{"test", "--exit-code", "bericht", dir.Write("kaputt2.test", "[Fall: a]\nPunkte: -2\n"),
          good},
         "kaputt2.test\u201C, Zeile 2: Punkte: erwartet eine ganze Zahl von 0 bis 1000"},
        {{"test", "--syntax", dir.File("vertippt.ini"), tests, good},
         "vertippt.ini\u201C kann nicht gelesen werden"},
        // The name as the file system spells it, not taken for Windows-1252.
        {{"test", dir.File("\u00FCbung.test"), good},
         "Die Datei \u201E" + dir.File("\u00FCbung.test") +
             "\u201C kann nicht gelesen werden: Datei oder Ordner nicht gefunden.\n"},
        {{"test", "--syntax", dir.Write("neg.ini", "[GeneralSettings]\nStackSize=-4\n"), tests,
          good},
         "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
    };
    // The message is looked for as a part of standard error, so a case need not spell out the
    // temporary path or the prefix before it.
    for (const auto& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, kUsage) << c.message;
        EXPECT_EQ(r.out, "") << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// An option may stand before the command name and still apply to it.
TEST(TestCommand, OptionsMayStandBeforeTheCommandAndSyntaxFilesAreUsed) {
    TempDir dir;
    // The syntax file renames Load to hole, which the program uses.
    const std::string syntax = dir.Write("s.ini", "[BasicOperators]\nLoad=hole\n");
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 7\n");
    const std::string program = dir.Write("p.txt", "data 7\nstor 0\nhole 0\nend.\n");
    EXPECT_EQ(Cli({"--syntax", syntax, "test", tests, program}).code, kOk);
    // Without that file hole is no command, so the program fails its syntax test; this counts as a
    // graded failure, not a usage error.
    EXPECT_EQ(Cli({"test", tests, program}).code, kFailed);
}

// The teacher's Syntax.ini is found where check and run find it, here in
// the user's config folder (nothing lies beside the test binary).
TEST(TestCommand, GradesWithTheSyntaxFileTheLookupFinds) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path / "quarnel32");
    dir.Write("quarnel32/Syntax.ini", "[BasicOperators]\nLoad=hole\n");
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 7\n");
    const std::string program = dir.Write("p.txt", "data 7\nstor 0\nhole 0\nend.\n");
    test::ScopedEnvironment env;
    env.Set("XDG_CONFIG_HOME", dir.Path.c_str());
    const Result r = Cli({"test", "--format", "csv", tests, program});
    EXPECT_EQ(r.code, kOk) << r.out;
    // Unlike mnemonics, test names no syntax file on standard error.
    EXPECT_EQ(r.err, "");
}

// What is not a regular file fails its own row at once; a named pipe used to
// hold up the whole class.
TEST(TestCommand, ASubmissionThatIsNoRegularFileFailsOnlyItsRow) {
    // A named pipe, a folder and a device are each given as a submission, between two good
    // programs.
    TempDir dir;
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 0\n");
    const std::string good = dir.Write("gut.txt", "end.\n");
    const std::string fifo = dir.File("pipe.txt");
    // ASSERT ends the test at once if the pipe cannot be made, since the cases below need it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("ordner.txt");
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, "Sie ist keine gew\u00F6hnliche Datei, sondern eine Pipe."},
        {folder, "Das ist ein Ordner."},
        {"/dev/null", "Sie ist keine gew\u00F6hnliche Datei, sondern ein Ger\u00E4t."},
    };
    for (const Case& c : cases) {
        // The bad path gets its own row with no points and the remark Datei nicht lesbar, while
        // the good programs before and after it still get their full rows in order.
        const Result csv = Cli({"test", "--format", "csv", tests, good, c.path, good});
        EXPECT_EQ(csv.code, kFailed);
        EXPECT_EQ(csv.out, "\xEF\xBB\xBFProgramm;Bestanden;F\u00E4lle;Punkte;H\u00F6"
                           "chstpunkte;a;Bemerkung\n" +
                               good + ";1;1;1;1;1;\n" + c.path + ";0;1;0;1;0;Datei nicht lesbar\n" +
                               good + ";1;1;1;1;1;\n");
        // The text report gives the full reason, which says what kind of file the path is.
        const Result text = Cli({"test", tests, c.path});
        EXPECT_NE(text.out.find("  Die Datei \u201E" + c.path +
                                "\u201C kann nicht gelesen werden: " + c.reason + "\n"),
                  std::string::npos)
            << text.out;
    }
}

// A binary submission's bytes reach the report through the checker's
// messages; a terminal must not obey them.
TEST(TestCommand, TheTextReportShowsControlCharactersEscaped) {
    // A binary submission's name and bytes reach the report and must come out escaped.
    TempDir dir;
    const std::string tests = dir.Write("t.test", "[Fall: a]\nAkku: 0\n");
    // The length 20 is given, so the string keeps the NUL byte and the bytes after it instead of
    // ending there.
    const std::string binary =
        dir.Write("bin\x1B[2J.txt", std::string("a\x1B[2J\x07\x81\x9D\x7Fx\0y 1\nend.\n", 20));
    const Result r = Cli({"test", tests, binary});
    EXPECT_EQ(r.code, kFailed);
    // None of the raw control bytes, nor the UTF-8 form of U+0081, may reach the output.
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\0'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\u0081"), std::string::npos) << r.out;
    // Both the file name and the checker's message show each such byte as a backslash, x and two
    // hex digits.
    EXPECT_NE(r.out.find("== " + dir.File("bin\\x1B[2J.txt") + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Fehler [Zeile: 0] a\\x1B[2J\\x07\\x81\\x9D\\x7Fx\\x00y ist keine "),
              std::string::npos)
        << r.out;
}

// Seven jobs must give byte for byte the same report and exit code as one, for each format, so the
// output cannot depend on which program finishes first.
TEST(TestCommand, ParallelGradingGivesTheSameReportsAsSerial) {
    TempDir dir;
    const std::string tests = dir.Write("summe.test", kTests);
    // Six rounds of seven kinds give 42 submissions.
    const std::vector<std::string> programs = WriteClass(dir, 6);
    for (const char* format : {"text", "csv", "json", "junit", "summary", "tap", "classroom"}) {
        std::vector<std::string> serial{"test", "--jobs", "1", "--format", format, tests};
        serial.insert(serial.end(), programs.begin(), programs.end());
        std::vector<std::string> parallel = serial;
        // Index 2 is the value after --jobs.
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
    // The second case is worth 3 points, so the highest score is 1 + 3 = 4, and its name contains
    // quotes.
    const std::string tests =
        dir.Write("t.test", "[Fall: a]\nAkku: 0\n[Fall: \"c\"]\nPunkte: 3\nAkku: 1\n");
    const std::string zero = dir.Write("null.txt", "end.\n");
    const std::string missing = dir.File("fehlt.txt");
    const std::string broken = dir.Write("kaputt.txt", "foo\n");
    // The table is separated by semicolons and starts with a UTF-8 byte-order mark; a header cell
    // with quotes is quoted and its quotes doubled, so "c" becomes """c""".
    const Result r = Cli({"test", "--format", "csv", tests, zero, missing, broken});
    EXPECT_EQ(r.code, kFailed);
    // The program that only ends leaves the accumulator at 0: it passes case a and fails the
    // other, giving 1 case passed of 2 and 1 of 4 points.
    EXPECT_EQ(r.out, "\xEF\xBB\xBFProgramm;Bestanden;F\u00E4lle;Punkte;H\u00F6"
                     "chstpunkte;a;\"\"\"c\"\"\";"
                     "Bemerkung\n" +
                         zero + ";1;2;1;4;1;0;\n" + missing + ";0;2;0;4;0;0;Datei nicht lesbar\n" +
                         broken + ";0;2;0;4;0;0;Syntaxtest nicht bestanden\n");
}

// A spreadsheet must show names as text, never run them as formulas, and the
// remark names the limit that stopped a program.
TEST(TestCommand, CsvCellsAreNoFormulasAndTheRemarkNamesLimitsReached) {
    // Names that start with =, @, - or + are quoted and get a leading apostrophe in the header, so
    // a spreadsheet keeps them as text.
    TempDir dir;
    // The cases use the default limits, a step limit of 50, an output limit of 3, and one that
    // expects the run to end at the step limit.
    const std::string tests = dir.Write(
        "t.test", "[Fall: =1+1]\nAkku: 0\n[Fall: @x]\nSchrittgrenze: 50\nAkku: 0\n"
                  "[Fall: -1]\nAusgabegrenze: 3\nAkku: 0\n[Fall: +2]\nEnde: Schrittgrenze\n");
    struct Case {
        std::string name;
        std::string program;
        std::string row;
    };
    // The silent loop meets the step limit in every case and so passes only +2; the printing loop
    // meets the output limit in +2 as well, so it passes nothing, and the remark lists the limit
    // met in each case, in case order.
    const Case cases[] = {
        {"gut.txt", "end.\n", ";3;4;3;4;1;1;1;0;\n"},
        {"endlos.txt", ":l\ngoto :l\nend.\n",
         ";1;4;1;4;0;0;0;1;Schrittgrenze erreicht in Fall \u201E=1+1\u201C, Schrittgrenze erreicht "
         "in Fall \u201E@x\u201C, Schrittgrenze erreicht in Fall \u201E-1\u201C\n"},
        {"viel.txt", ":l\nprint x\ngoto :l\nend.\n",
         ";0;4;0;4;0;0;0;0;Ausgabegrenze erreicht in Fall \u201E=1+1\u201C, Schrittgrenze "
         "erreicht in Fall \u201E@x\u201C, Ausgabegrenze erreicht in Fall \u201E-1\u201C, "
         "Ausgabegrenze erreicht in Fall \u201E+2\u201C\n"},
    };
    for (const Case& c : cases) {
        const std::string program = dir.Write(c.name, c.program);
        const Result r = Cli({"test", "--format", "csv", tests, program});
        const std::size_t lineEnd = r.out.find('\n');
        EXPECT_EQ(r.out.substr(0, lineEnd),
                  "\xEF\xBB\xBFProgramm;Bestanden;F\u00E4lle;Punkte;H\u00F6"
                  "chstpunkte;\"'=1+1\";\"'@x\";\"'-1\";\"'+2\";Bemerkung");
        EXPECT_EQ(r.out.substr(lineEnd + 1), program + c.row);
    }
}

// Which case the class did not understand: passes per case, hidden cases
// marked, and the mean of the points.
TEST(TestCommand, SummaryCountsThePassesOfEachCase) {
    // A hidden case worth 3 points is added, so the highest score is 5.
    TempDir dir;
    const std::string tests =
        dir.Write("summe.test", std::string(kTests) + "[Fall: verborgen]\nPunkte: 3\n"
                                                      "Sichtbar: nein\nEingabe: 1 1\n"
                                                      "Ausgabe: Die Summe ist:\nAusgabe: 2\n");
    std::vector<std::string> args{"test", "--format", "summary", tests};
    // The correct program passes all three cases and the subtracting one none, since 1 - 1 is not
    // 2; the program that prints 42 passes only the first case, and the broken one nothing.
    const std::pair<const char*, const char*> programs[] = {
        {"gut.txt", kGood},
        {"falsch.txt", kWrong},
        {"zweiundvierzig.txt", "print Die Summe ist:\ndata 42\nstor 2\nwrit 2\nend.\n"},
        {"kaputt.txt", "foo\n"},
    };
    for (const auto& [name, text] : programs) {
        args.push_back(dir.Write(name, text));
    }
    const Result r = Cli(args);
    EXPECT_EQ(r.code, kFailed);
    // The mean is (5 + 0 + 1 + 0) / 4 = 1.5, printed with a decimal comma; the percentages are
    // whole numbers and a hidden case is marked verborgen.
    EXPECT_EQ(r.out, "Fall \u201Ezwei positive Zahlen\u201C: 2 von 4 Programmen bestanden (50 %)\n"
                     "Fall \u201Enegativ und positiv\u201C: 1 von 4 Programmen bestanden (25 %)\n"
                     "Fall \u201Everborgen\u201C: 1 von 4 Programmen bestanden (25 %), verborgen\n"
                     "Gesamt: 1 von 4 Programmen vollst\u00E4ndig bestanden; im Mittel 1,5 von 5 "
                     "Punkten\n");
}

// An exercise brings its mnemonic set, from a file or written in;
// --syntax still has the last word.
TEST(TestCommand, TheExercisesSyntaxFileIsUsedUnlessSyntaxIsGiven) {
    TempDir dir;
    dir.Write("hole.ini", "[BasicOperators]\nLoad=hole\n");
    // The test file names hole.ini, which is written beside it.
    const std::string tests = dir.Write("t.test", "Syntax: hole.ini\n[Aufgabe]\nLaden Sie 7.\n"
                                                  "[Fall: a]\nAkku: 7\n");
    const std::string embedded =
        dir.Write("e.test", "[Aufgabe]\nLaden Sie 7.\n[Syntax]\n[BasicOperators]\nLoad=hole\n"
                            "[Fall: a]\nAkku: 7\n");
    const std::string program = dir.Write("p.txt", "data 7\nstor 0\nhole 0\nend.\n");
    // A syntax file with no renames makes hole unknown again, which shows that --syntax wins over
    // the exercise's own set.
    const std::string standard = dir.Write("standard.ini", "[GeneralSettings]\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // An empty expected err checks nothing, because find of an empty string returns 0.
    const Case cases[] = {
        {{"test", tests, program}, kOk, ""},
        {{"test", "--syntax", standard, tests, program}, kFailed, ""},
        {{"test", dir.Write("fehlt.test", "Syntax: fehlt.ini\n[Fall: a]\nAkku: 7\n"), program},
         kUsage,
         "fehlt.ini\u201C kann nicht gelesen werden"},
        {{"test", embedded, program}, kOk, ""},
        {{"test", "--syntax", standard, embedded, program}, kFailed, ""},
        {{"test",
          dir.Write("stack.test",
                    "[Syntax]\n[GeneralSettings]\nStackSize=-1\n[Fall: a]\nAkku: 7\n"),
          program},
         kUsage,
         "stack.test\u201C, Abschnitt [Syntax] in Zeile 1: Die Stack-Gr\u00F6\u00DF"
         "e -1 ist ung\u00FCltig"},
    };
    for (const Case& c : cases) {
        const Result r = Cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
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
    // 3000 equal labels give 3000 · 2999 / 2 = 4,498,500 pairs, plus 3000 unused labels and the
    // missing end command; rest is what lies beyond kMessageLimit.
    const std::string rest = std::to_string(2999ull * 3000 / 2 + 3000 + 1 - kMessageLimit);

    const Result text = Cli({"test", tests, program});
    EXPECT_EQ(text.code, kFailed);
    // Besides the messages there are six lines: the program header, the syntax heading, the rest
    // line, the program's score line, the blank line after it and the class total.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), kMessageLimit + 6);
    EXPECT_NE(text.out.find("  --- " + rest + " weitere Meldungen nicht angezeigt ---\n"),
              std::string::npos);

    const Result junit = Cli({"test", "--format", "junit", tests, program});
    EXPECT_EQ(junit.code, kFailed);
    // Each failed case repeats 5 messages and then refers to the suite's system-out for the
    // remaining kMessageLimit + 1 - 5 lines, which counts the rest line as well; &#10; is the XML
    // newline reference.
    const std::string excerpt = "--- " + std::to_string(kMessageLimit + 1 - 5) +
                                " weitere Meldungen in system-out der Testsuite ---&#10;"
                                "</failure>";
    std::size_t failures = 0;
    for (std::size_t at = junit.out.find(excerpt); at != std::string::npos;
         at = junit.out.find(excerpt, at + 1)) {
        ++failures;
    }
    // Both cases fail, so the excerpt appears exactly twice.
    EXPECT_EQ(failures, 2u);
    const std::size_t out = junit.out.find("<system-out>");
    ASSERT_NE(out, std::string::npos);
    const std::string all = junit.out.substr(out, junit.out.find("</system-out>") - out);
    std::size_t lines = 0;
    for (std::size_t at = all.find("&#10;"); at != std::string::npos;
         at = all.find("&#10;", at + 1)) {
        ++lines;
    }
    // The suite's system-out holds the kMessageLimit messages and the rest line once.
    EXPECT_EQ(lines, kMessageLimit + 1);
    // The report stays below 20 MiB even though the file yields millions of messages.
    EXPECT_LT(junit.out.size(), 20u * 1024 * 1024);
}

} // namespace
} // namespace quarnel::cli
