/*
 * Runs TQuarnelChecker and RunSyntaxTest over small programs built line by line under the default
 * syntax, and compares the returned pass/fail flag and the exact message texts, in order, with
 * what each case lists. The parameterised cases fix which kinds of message appear and in which
 * order: undefined labels, then duplicate pairs, then unused-label hints, then text behind a
 * label, and invalid lines in line order followed by the missing End command. Message line numbers
 * count from 0. Other tests vary the End mnemonic and case rule, and bound the sink, where the
 * messages past the limit collapse into one counting line placed before the success line.
 */
#include "quarnel_checker.h"

#include "default_syntax.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using Lines = std::vector<std::string>;

// One table row: name feeds PrintTo and the instantiation's name generator, so a failure names the
// case instead of dumping vectors; passes is the expected return of Execute, and messages are the
// lines expected after the preset one.
struct CheckCase {
    const char* name;
    Lines program;
    bool passes;
    Lines messages;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

// Returned by value, so a test that changes End or CaseSensitive changes only its own copy.
TSyntax Defaults() {
    return test::DefaultSyntax();
}

// Adds the strings in order, one list entry each, so index i of the vector is line i of the
// program.
TTextLineList ListOf(const Lines& lines) {
    TTextLineList list;
    for (const auto& line : lines) {
        list.Add(line);
    }
    return list;
}

class CheckerCases : public testing::TestWithParam<CheckCase> {};

// Besides the messages, this checks that the checker leaves the list it points to unchanged, even
// in cases where label lines are blanked.
TEST_P(CheckerCases, GiveTheseMessagesInThisOrder) {
    TSyntax syntax = Defaults();
    const TTextLineList source = ListOf(GetParam().program);
    TQuarnelChecker checker(&source, syntax);
    TTextLineList messages;
    messages.Add("vorher"); // appended to, never cleared
    EXPECT_EQ(checker.Execute(messages), GetParam().passes);
    // Expected messages start with the preset line, so an Execute that cleared or replaced the
    // sink would fail here.
    Lines expected{"vorher"};
    expected.insert(expected.end(), GetParam().messages.begin(), GetParam().messages.end());
    EXPECT_EQ(messages.Texts(), expected);
    EXPECT_EQ(source.Texts(), GetParam().program);
}

// Zeile 0 because the one-line programs that use it end at index 0; the End test always names the
// last line's zero-based index.
const char* kMissingEnd0 = "Fehler [Zeile: 0] end. fehlt.";

INSTANTIATE_TEST_SUITE_P(
    Checker, CheckerCases,
    testing::Values(
        CheckCase{"EmptyProgram", {}, true, {}}, CheckCase{"EndAlone", {"end."}, true, {}},
        CheckCase{"BlankLine", {"  "}, false, {kMissingEnd0}},
        CheckCase{"NoEnd", {"lade 5"}, false, {kMissingEnd0}},
        CheckCase{
            "TrailingBlankLinesDroppedBeforeTheEndTest", {"lade 5", "end.", "", ""}, true, {}},
        CheckCase{"LabelErrorLeavesTheListUnprepared",
                  {"goto :x", "end.", ""},
                  false,
                  {"Fehler [Zeile: 0] Das Label :x wurde nicht gefunden",
                   "Fehler [Zeile: 2] end. fehlt."}},
        CheckCase{"EveryEqualPairReportedAtTheLaterLine",
                  {":a", "goto :a", ":a", "", "", ":a", "end."},
                  false,
                  {"Fehler [Zeile: 5] Das Label :a wurde schon verwendet",
                   "Fehler [Zeile: 5] Das Label :a wurde schon verwendet",
                   "Fehler [Zeile: 2] Das Label :a wurde schon verwendet"}},
        CheckCase{"LabelsDifferingInCaseAreNoDuplicates",
                  {":Loop", ":loop", "goto :LOOP", "end."},
                  true,
                  {}},
        CheckCase{"UnusedLabelIsOnlyAHint",
                  {":a", "end."},
                  true,
                  {"Hinweis [Zeile: 0] Das Label :a wurde nicht verwendet"}},
        CheckCase{"LabelAfterEndIsBlankedAndFailsTheEndTest",
                  {"goto :x", "end.", ":x"},
                  false,
                  {"Fehler [Zeile: 2] end. fehlt."}},
        CheckCase{"InvalidArgument",
                  {"lade x", "end."},
                  false,
                  {"Fehler [Zeile: 0] lade ist keine g\xFCltige Operation oder x kein passendes "
                   "Argument."}},
        CheckCase{"EmptyArgumentLeavesTwoBlanks",
                  {"lade", "end."},
                  false,
                  {"Fehler [Zeile: 0] lade ist keine g\xFCltige Operation oder  kein passendes "
                   "Argument."}},
        CheckCase{"ReferenceShownAsItsNumber",
                  {"goto :a", "push :a", ":a", "end."},
                  false,
                  {"Fehler [Zeile: 1] push ist keine g\xFCltige Operation oder 3 kein passendes "
                   "Argument."}},
        CheckCase{"PrintArgumentIsAReference",
                  {"print :gruss", "end."},
                  false,
                  {"Fehler [Zeile: 0] Das Label :gruss wurde nicht gefunden"}},
        CheckCase{"CapitalEndPassesWithoutCaseSensitivity", {"END."}, true, {}},
        CheckCase{"CommentsAreIgnored",
                  {"; Kopf", "lade 1 ; laden", ":x ; Ziel", "goto :x", "end. ; fertig"},
                  true,
                  {}},
        CheckCase{"OrderOfAllKinds",
                  {":b", ":b", "goto :fehlt", ":c", "end."},
                  false,
                  {"Fehler [Zeile: 2] Das Label :fehlt wurde nicht gefunden",
                   "Fehler [Zeile: 1] Das Label :b wurde schon verwendet",
                   "Hinweis [Zeile: 0] Das Label :b wurde nicht verwendet",
                   "Hinweis [Zeile: 1] Das Label :b wurde nicht verwendet",
                   "Hinweis [Zeile: 3] Das Label :c wurde nicht verwendet"}},
        CheckCase{"LabelLineWithMoreTextIsAnErrorAfterTheHints",
                  {":loop lade 5", ":frei", "goto :loop", "lade y", "end."},
                  false,
                  {"Hinweis [Zeile: 1] Das Label :frei wurde nicht verwendet",
                   "Fehler [Zeile: 0] Hinter dem Label :loop darf nichts weiter stehen."}},
        CheckCase{"InvalidLinesInLineOrderThenEnd",
                  {"foo", "push 1", "data", "lade 1"},
                  false,
                  {"Fehler [Zeile: 0] foo ist keine g\xFCltige Operation oder  kein passendes "
                   "Argument.",
                   "Fehler [Zeile: 1] push ist keine g\xFCltige Operation oder 1 kein passendes "
                   "Argument.",
                   "Fehler [Zeile: 2] data ist keine g\xFCltige Operation oder  kein passendes "
                   "Argument.",
                   "Fehler [Zeile: 3] end. fehlt."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The End test takes the letter-case rule of the command test: with
// CaseSensitive set both refuse END. for end., without it an End mnemonic in
// capitals is found in any spelling.
TEST(Checker, EndTestFollowsTheCaseRuleOfTheCommandTest) {
    // end is the End mnemonic put into the syntax, lastLine the program's final line, and passes
    // and messages the expected outcome.
    struct Case {
        const char* end;
        bool caseSensitive;
        const char* lastLine;
        bool passes;
        Lines messages;
    };
    // The first row fails twice: once as an unknown command and once in the End test. The last row
    // fails the same way because with CaseSensitive only the exact "ENDE" counts.
    const Case cases[] = {
        {"end.",
         true,
         "END.",
         false,
         {"Fehler [Zeile: 0] END. ist keine g\xFCltige Operation oder  kein passendes Argument.",
          "Fehler [Zeile: 0] end. fehlt."}},
        {"ENDE", false, "ENDE", true, {}},
        {"ENDE", false, "ende", true, {}},
        {"END.", false, "end.", true, {}},
        {"ENDE", true, "ENDE", true, {}},
        {"ENDE",
         true,
         "Ende",
         false,
         {"Fehler [Zeile: 1] Ende ist keine g\xFCltige Operation oder  kein passendes Argument.",
          "Fehler [Zeile: 1] ENDE fehlt."}},
    };
    for (const auto& c : cases) {
        TSyntax syntax = Defaults();
        syntax.End = c.end;
        syntax.CaseSensitive = c.caseSensitive;
        // With the default "end." the program is the last line alone, otherwise "lade 1" comes
        // first, which is why the messages of the last row name Zeile 1.
        const TTextLineList source = c.end == std::string("end.")
                                         ? TTextLineList{c.lastLine}
                                         : TTextLineList{"lade 1", c.lastLine};
        TQuarnelChecker checker(&source, syntax);
        TTextLineList messages;
        EXPECT_EQ(checker.Execute(messages), c.passes) << c.end << " / " << c.lastLine;
        EXPECT_EQ(messages.Texts(), c.messages) << c.end << " / " << c.lastLine;
    }
}

// Hints alone do not fail the test; the success line is appended only when RunSyntaxTest returns
// true.
TEST(Checker, SyntaxTestAppendsTheSuccessLineOnlyOnAPass) {
    TSyntax syntax = Defaults();
    TTextLineList messages;
    EXPECT_TRUE(RunSyntaxTest(TTextLineList{":a", "end."}, syntax, messages));
    EXPECT_EQ(messages.Texts(), (Lines{"Hinweis [Zeile: 0] Das Label :a wurde nicht verwendet",
                                       "--- keine Syntax-Fehler gefunden ---"}));
    // RunSyntaxTest appends, so the sink is emptied before the second run.
    messages.Clear();
    EXPECT_FALSE(RunSyntaxTest(TTextLineList{"lade 1"}, syntax, messages));
    // A failing run gets its findings and no success line.
    EXPECT_EQ(messages.Texts(), (Lines{kMissingEnd0}));
}

// 10,000 equal labels make 49,995,000 pairs. A bounded sink gets the same
// first messages as an unbounded one would, then one line counting the rest;
// the pairs past the limit are only counted (the ctest TIMEOUT of this
// binary guards the time).
TEST(Checker, FloodOfMessagesStopsAtTheLimitWithOneLineForTheRest) {
    // Every line is ":", a label whose name is empty, so all 10,000 are equal and none is
    // referenced; with no End command the program fails.
    TSyntax syntax = Defaults();
    TTextLineList source;
    for (int i = 0; i < 10000; ++i) {
        source.Add(":");
    }
    TTextLineList messages;
    EXPECT_FALSE(RunSyntaxTest(source, syntax, messages, 10000));
    // 10,000 findings up to the limit plus the one counting line.
    ASSERT_EQ(messages.Count(), 10001);
    for (int i = 0; i < 9999; ++i) {
        ASSERT_EQ(messages[i], "Fehler [Zeile: 9999] Das Label : wurde schon verwendet") << i;
    }
    // The next pair belongs to label 9998, which shows that pairs come ordered by their later
    // line, from the highest down.
    EXPECT_EQ(messages[9999], "Fehler [Zeile: 9998] Das Label : wurde schon verwendet");
    // All pairs, 10,000 hints and the missing End command, less those shown.
    EXPECT_EQ(messages[10000], "--- " + std::to_string(49995000 + 10000 + 1 - 10000) +
                                   " weitere Meldungen nicht angezeigt ---");
}

// For every limit from 0 up to the number of findings, the bounded run must return the same flag
// and give the unbounded messages cut at the limit, then a counting line if anything was left out,
// then the success line on a pass.
TEST(Checker, BoundedMessagesMatchTheUnboundedOnesUpToTheLimit) {
    TSyntax syntax = Defaults();
    // Every kind of message: undefined, duplicate, unused, text after a
    // label, and the missing End; then also a passing program with hints.
    const TTextLineList failing{":a", ":a x", ":a", "goto :b", "goto :c", "lade 1"};
    const TTextLineList passing{":a", ":b", ":c", "end."};
    // The failing program yields every kind of finding; the passing one has three unused-label
    // hints and the success line.
    for (const TTextLineList* program : {&failing, &passing}) {
        TTextLineList unbounded;
        const bool passed = RunSyntaxTest(*program, syntax, unbounded);
        const Lines all = unbounded.Texts();
        // The success line is no finding, so it is taken off the count when the program passed.
        const int findings = unbounded.Count() - (passed ? 1 : 0);
        for (int limit = 0; limit <= findings; ++limit) {
            TTextLineList bounded;
            EXPECT_EQ(RunSyntaxTest(*program, syntax, bounded, static_cast<std::uint64_t>(limit)),
                      passed);
            Lines expected(all.begin(), all.begin() + limit);
            const int rest = findings - limit;
            // One left-out message uses the singular wording; zero left out adds no counting line.
            if (rest == 1) {
                expected.push_back("--- 1 weitere Meldung nicht angezeigt ---");
            } else if (rest > 1) {
                expected.push_back("--- " + std::to_string(rest) +
                                   " weitere Meldungen nicht angezeigt ---");
            }
            // The success line comes after the counting line, so a bounded pass still ends with
            // it.
            if (passed) {
                expected.push_back(kSyntaxTestPassed);
            }
            EXPECT_EQ(bounded.Texts(), expected) << "limit " << limit;
        }
    }
}

TEST(Checker, ManyDuplicatesKeepTheirOrder) {
    // Hashing must not change which messages come and in which order.
    TSyntax syntax = Defaults();
    TTextLineList source;
    for (int i = 0; i < 4; ++i) {
        source.Add(":x");
        source.Add(":y");
    }
    source.Add("goto :x");
    source.Add("goto :y");
    source.Add("end.");
    TQuarnelChecker checker(&source, syntax);
    TTextLineList messages;
    EXPECT_FALSE(checker.Execute(messages));
    Lines expected;
    for (int i = 7; i >= 1; --i) {
        for (int j = i - 2; j >= 0; j -= 2) {
            expected.push_back("Fehler [Zeile: " + std::to_string(i) + "] Das Label " +
                               (i % 2 ? ":y" : ":x") + " wurde schon verwendet");
        }
    }
    EXPECT_EQ(messages.Texts(), expected);
}

} // namespace
} // namespace quarnel
