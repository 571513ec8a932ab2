#include "submission.h"

#include "default_syntax.h"
#include "line_text.h"
#include "quarnel_checker.h"
#include "quarnel_stack.h"
#include "temp_dir.h"
#include "text1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TTextLineList Program(std::string_view text) {
    TTextLineList lines;
    SplitLines(text, lines);
    return lines;
}

TSubmissionResult Grade(std::string_view program, std::string_view tests) {
    return GradeProgram(Program(program), test::DefaultSyntax(), ParseTestFile(tests, "t.test"));
}

// The first case's message in UTF-8, or "bestanden".
std::string Verdict(std::string_view program, std::string_view tests) {
    const TSubmissionResult result = Grade(program, tests);
    const TCaseResult& first = result.Cases.at(0);
    EXPECT_EQ(first.Passed, first.Message.empty());
    return first.Passed ? "bestanden" : Cp1252ToUtf8(first.Message);
}

constexpr const char* kSum = "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nprint Die Summe ist:\n"
                             "writ 2\nend.\n";

TEST(Grading, ComparesOutputOrTranscriptCellsAccumulatorAndEnding) {
    struct Case {
        const char* program;
        const char* tests;
        const char* verdict;
    };
    const Case cases[] = {
        // Output: print texts and written values only, whatever the line numbers.
        {kSum, "[Fall: s]\nEingabe: 17 25\nAusgabe: Die Summe ist:\nAusgabe: 42\n", "bestanden"},
        {"data 0\nread 0\nread 1\nlade 0\nadd+ 1\nstor 2\nprint Die Summe ist:\nwrit 2\nend.\n",
         "[Fall: s]\nEingabe: 17 25\nAusgabe: Die Summe ist:\nAusgabe: 42\n", "bestanden"},
        {kSum, "[Fall: negativ und positiv]\nEingabe: -5 -5\nAusgabe: Die Summe ist:\nAusgabe: 0\n",
         "Fall \u201Enegativ und positiv\u201C: Ausgabezeile 2: erwartet \u201E0\u201C, erhalten "
         "\u201E-10\u201C"},
        {kSum, "[Fall: s]\nEingabe: 1 2\nAusgabe: Die Summe ist:\nAusgabe: 3\nAusgabe: Ende\n",
         "Fall \u201Es\u201C: Ausgabezeile 3: erwartet \u201EEnde\u201C, erhalten keine Zeile "
         "mehr"},
        {kSum, "[Fall: s]\nEingabe: 1 2\nAusgabe: Die Summe ist:\n",
         "Fall \u201Es\u201C: Ausgabezeile 2: erwartet keine Zeile mehr, erhalten \u201E3\u201C"},
        // Blanks and TABs count as one separator; the ends do not count.
        {"print a  \t b\nend.\n", "[Fall: s]\nAusgabe:   a b\n", "bestanden"},
        // Too few inputs: the prompt reads 0.
        {kSum, "[Fall: s]\nEingabe: 8\nAusgabe: Die Summe ist:\nAusgabe: 8\n", "bestanden"},
        // Transcript: every console line, trace lines and the prompts included.
        {kSum,
         "[Fall: p]\nEingabe: 1\nProtokoll: Bitte geben Sie eine Zahl ein: 1\n"
         "Protokoll: Bitte geben Sie eine Zahl ein:\nProtokoll: 2: lade 0 <AC> = 1\n"
         "Protokoll: 3: add+ 1\t<AC> = 1\nProtokoll: 4: stor 2\nProtokoll: Die Summe ist:\n"
         "Protokoll: 6: writ 2 <Stack[2]> = 1\nProtokoll: --- Programmende ---\nProtokoll:\n",
         "bestanden"},
        {"lade 0\nprint x\nend.\n", "[Fall: p]\nProtokoll: 1: lade 0 <AC> = 0\nProtokoll: x\n",
         "Fall \u201Ep\u201C: Protokollzeile 1: erwartet \u201E1: lade 0 <AC> = 0\u201C, erhalten "
         "\u201E0: lade 0 <AC> = 0\u201C"},
        // Cells and accumulator.
        {kSum, "[Fall: z]\nEingabe: 2 3\nZelle 2: 5\nZelle 0: 2\nAkku: 5\n", "bestanden"},
        {kSum, "[Fall: z]\nEingabe: 2 3\nZelle 2: 6\n",
         "Fall \u201Ez\u201C: Zelle 2: erwartet 6, erhalten 5"},
        {kSum, "[Fall: z]\nEingabe: 2 3\nAkku: -5\n",
         "Fall \u201Ez\u201C: Akku: erwartet -5, erhalten 5"},
        {kSum, "[Fall: z]\nZelle 32: 0\n",
         "Fall \u201Ez\u201C: Zelle 32: erwartet 0, aber der Stack hat nur 32 Zellen"},
        // Endings.
        {"data 0\nstor 1\ndiv/ 1\nend.\n", "[Fall: f]\nEnde: Fehler\n", "bestanden"},
        {"data 0\nstor 1\ndiv/ 1\nend.\n", "[Fall: f]\nAkku: 0\n",
         "Fall \u201Ef\u201C: Programmende: erwartet normales Ende, erhalten Abbruch mit Fehler "
         "\u201EFehler: Division durch 0. Programm angehalten.\u201C"},
        {"end.\n", "[Fall: f]\nEnde: Fehler\n",
         "Fall \u201Ef\u201C: Programmende: erwartet Abbruch mit Fehler, erhalten normales Ende"},
        // A jump past the last line ends the program as end. does.
        {"data 1\ngoto 9\nend.\n", "[Fall: hinaus]\nAkku: 1\n", "bestanden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Verdict(c.program, c.tests), c.verdict) << c.program << "\n" << c.tests;
    }
}

TEST(Grading, StepAndOutputLimitsStopEndlessPrograms) {
    const char* spin = ":l\ngoto :l\nend.\n";
    const char* chatter = ":l\nprint x\ngoto :l\nend.\n";
    EXPECT_EQ(Verdict(spin, "[Fall: e]\nAusgabe: x\n"),
              "Fall \u201Ee\u201C: Programmende: erwartet normales Ende, erhalten Schrittgrenze "
              "(100000 Schritte)");
    EXPECT_EQ(Verdict(spin, "Schrittgrenze: 50\n[Fall: e]\nEnde: Schrittgrenze\n"), "bestanden");
    EXPECT_EQ(Verdict(chatter, "[Fall: e]\nAusgabe: x\n"),
              "Fall \u201Ee\u201C: Ausgabegrenze erreicht: mehr als 10000 Ausgabezeilen");
    // The limit itself is allowed, one line more is not; and the output kept
    // stops at the limit.
    const char* three = "print a\nprint b\nprint c\nend.\n";
    EXPECT_EQ(Verdict(three, "[Fall: g]\nAusgabegrenze: 3\nEnde: normal\n"), "bestanden");
    const TSubmissionResult over = Grade(three, "[Fall: g]\nAusgabegrenze: 2\nEnde: normal\n");
    EXPECT_EQ(over.Cases[0].Ending, TEnding::OutputLimit);
    EXPECT_EQ(over.Cases[0].Actual, (std::vector<std::string>{"a", "b"}));
    // A step limit that the program's last line reaches exactly is no limit.
    EXPECT_EQ(Verdict("data 1\nend.\n", "[Fall: g]\nSchrittgrenze: 2\nAkku: 1\n"), "bestanden");
    EXPECT_EQ(Verdict("data 1\ndata 2\nend.\n", "[Fall: g]\nSchrittgrenze: 2\nAkku: 1\n"),
              "Fall \u201Eg\u201C: Programmende: erwartet normales Ende, erhalten Schrittgrenze "
              "(2 Schritte)");
}

// Lines are compared as the program writes them; what a case keeps of them
// for the side-by-side view is bounded in number and length, and says so.
TEST(Grading, KeptOutputIsBoundedAndSaysWhereItWasCut) {
    const std::string wide(kActualLineBytes + 50, 'w');
    const std::string longer(3 * kActualLineBytes, 'l');
    const std::string chatter = ":l\nprint " + wide + "\ngoto :l\nend.\n";
    const TSubmissionResult endless = Grade(chatter, "[Fall: e]\nAusgabe: " + wide + "\n");
    const TCaseResult& e = endless.Cases.at(0);
    EXPECT_EQ(Cp1252ToUtf8(e.Message),
              "Fall \u201Ee\u201C: Ausgabegrenze erreicht: mehr als 10000 Ausgabezeilen");
    ASSERT_EQ(e.Actual.size(), 1 + kExtraActualLines + 1);
    // The line expected there is shown whole, later ones are cut.
    EXPECT_EQ(e.Actual[0], wide);
    EXPECT_EQ(e.Actual[1], wide.substr(0, kActualLineBytes) + "\x85 (gek\xFCrzt, " +
                               std::to_string(wide.size()) + " Zeichen)");
    EXPECT_EQ(e.Actual.back(), "--- " + std::to_string(10000 - 1 - kExtraActualLines) +
                                   " weitere Zeilen nicht angezeigt ---");

    // The difference quotes a long line cut as well, after the length of the
    // line expected; equal long lines pass.
    const std::string twice = "print " + longer + "\nprint " + longer + "\nend.\n";
    EXPECT_EQ(Verdict(twice, "[Fall: a]\nAusgabe: " + longer + "\nAusgabe: " + longer + "\n"),
              "bestanden");
    EXPECT_EQ(Verdict(twice, "[Fall: a]\nAusgabe: " + longer + "\nAusgabe: kurz\n"),
              "Fall \u201Ea\u201C: Ausgabezeile 2: erwartet \u201Ekurz\u201C, erhalten \u201E" +
                  longer.substr(0, kActualLineBytes) + "\u2026 (gek\u00FCrzt, " +
                  std::to_string(longer.size()) + " Zeichen)\u201C");
    EXPECT_EQ(Verdict(twice, "[Fall: a]\nAusgabe: " + longer + "\n"),
              "Fall \u201Ea\u201C: Ausgabezeile 2: erwartet keine Zeile mehr, erhalten \u201E" +
                  longer.substr(0, kActualLineBytes) + "\u2026 (gek\u00FCrzt, " +
                  std::to_string(longer.size()) + " Zeichen)\u201C");
}

TEST(Grading, CasesStartOnAFreshMachine) {
    // Cells carry over in the workbench, never from one case to the next.
    const char* accumulate = "lade 5\nadd+ 6\nstor 5\ndata 1\nstor 6\nwrit 5\nend.\n";
    const TSubmissionResult result =
        Grade(accumulate, "[Fall: a]\nAusgabe: 0\n[Fall: b]\nAusgabe: 0\n");
    EXPECT_TRUE(result.AllPassed());
}

TEST(Grading, SyntaxErrorsAndEmptyProgramsFailEveryCase) {
    const char* tests = "[Fall: a]\nAusgabe: 1\n[Fall: b]\nEnde: Fehler\n";
    for (const char* program : {"lade 0\nfoo 3\nend.\n", "", "\n\n", "; nur Kommentar\n"}) {
        const TSubmissionResult result = Grade(program, tests);
        EXPECT_EQ(result.Status, TSubmissionResult::TStatus::SyntaxError) << program;
        EXPECT_EQ(result.PassedCount(), 0) << program;
        ASSERT_EQ(result.Cases.size(), 2u);
        EXPECT_EQ(Cp1252ToUtf8(result.Cases[1].Message),
                  "Fall \u201Eb\u201C: Syntaxtest nicht bestanden");
        ASSERT_FALSE(result.Messages.empty());
        EXPECT_TRUE(result.Messages.front().starts_with("Fehler [Zeile: ")) << program;
    }
}

// 3,000 equal labels make 4.5 million messages; a submission keeps as many
// as the runner's check shows and one line for the rest.
TEST(Grading, SyntaxMessagesAreBoundedAsCheckBoundsThem) {
    std::string labels;
    for (int i = 0; i < 3000; ++i) {
        labels += ":\n";
    }
    const TSubmissionResult result = Grade(labels, "[Fall: a]\nAkku: 0\n");
    EXPECT_EQ(result.Status, TSubmissionResult::TStatus::SyntaxError);
    ASSERT_EQ(result.Messages.size(), kSyntaxMessageLimit + 1);
    // 2999 * 3000 / 2 equal pairs, 3000 unused labels and the missing end.
    const std::uint64_t total = 2999ull * 3000 / 2 + 3000 + 1;
    EXPECT_EQ(result.Messages.back(), OmittedLinesMessage(total - kSyntaxMessageLimit));
}

// The reason names the file as the file system spells it (UTF-8 names);
// the messages are Windows-1252 text, so the name must not be encoded twice.
TEST(Grading, AnUnreadableSubmissionFailsWithItsReason) {
    const struct {
        const char* Name;     // UTF-8, as the file system has it
        const char* Reported; // UTF-8, after the report's conversion
    } cases[] = {
        {"fehlt.txt", "fehlt.txt"},
        {"\xC3\xBC"
         "bung.txt",
         "\xC3\xBC"
         "bung.txt"},
        {"\xCE\xA9mega.txt", "?mega.txt"},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        const TSubmissionResult result =
            GradeSubmission(dir.File(c.Name), test::DefaultSyntax(),
                            ParseTestFile("[Fall: a]\nAusgabe: 1\n", "t.test"));
        EXPECT_EQ(result.Status, TSubmissionResult::TStatus::Unreadable);
        EXPECT_EQ(Cp1252ToUtf8(result.Cases.at(0).Message),
                  "Fall \u201Ea\u201C: Programm nicht lesbar");
        ASSERT_EQ(result.Messages.size(), 1u);
        EXPECT_NE(Cp1252ToUtf8(result.Messages[0])
                      .find(std::string(c.Reported) + "\u201C kann nicht gelesen werden"),
                  std::string::npos)
            << Cp1252ToUtf8(result.Messages[0]);
    }
}

} // namespace
} // namespace quarnel
