/*
 * Tests the line preparation shared by source workers, through a subclass whose Execute does
 * nothing, plus the free function LineHoldsCommand. The worker holds its own copy of the given
 * lines, which GetLines shows, and the given list stays as it was. Prepare strips comments, drops
 * trailing blank lines, turns label lines into blank lines and replaces each resolvable label
 * reference with the number of the line after the label. StripComments, SplitLine and SetSource
 * are also called one at a time to show what each does alone.
 */
#include "source_worker.h"

#include "default_syntax.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Overrides Execute with a stub that returns true, so the worker can be built and its preparation
// steps tested without running a program; constructors are inherited unchanged.
class Worker : public TQuarnelSourceWorker {
public:
    using TQuarnelSourceWorker::TQuarnelSourceWorker;
    bool Execute(TLineSink&) override { return true; }
};

TSyntax Defaults() {
    return test::DefaultSyntax();
}

TTextLineList ListOf(const std::vector<std::string>& lines) {
    TTextLineList list;
    for (const auto& line : lines) {
        list.Add(line);
    }
    return list;
}

// One Prepare case: input lines and the lines GetLines should hold afterwards; name is what
// PrintTo and the test-name generator show.
struct LinesCase {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
    friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

class PrepareCases : public testing::TestWithParam<LinesCase> {};

TEST_P(PrepareCases, GiveTheExpectedLines) {
    TSyntax syntax = Defaults();
    const TTextLineList source = ListOf(GetParam().input);
    Worker worker(&source, syntax);
    worker.Prepare();
    EXPECT_EQ(worker.GetLines().Texts(), GetParam().expected);
    EXPECT_EQ(source.Texts(), GetParam().input); // the given list is never touched
}

// A label resolves to its index plus one: ":start" at 0 gives "goto 1". Trailing blank lines go,
// but a program of blanks keeps its first, and a label line stays as a blank line even at the end,
// so in the last case ":ende" at 3 keeps four lines. A label line with text is keyed by its whole
// line, so only "goto :loop lade 5" resolves. A tab is no separator, so "goto\t:a" is not seen as
// a reference.
INSTANTIATE_TEST_SUITE_P(
    SourceWorker, PrepareCases,
    testing::Values(
        LinesCase{"Empty", {}, {}},
        LinesCase{"TrailingBlankAndCommentLinesDropped",
                  {"lade 1", "", "  ", "; nur Kommentar"},
                  {"lade 1"}},
        LinesCase{"OnlyBlankLinesShrinkToTheFirst", {"", "", ""}, {""}},
        LinesCase{"SingleBlankLineStays", {"  "}, {""}},
        LinesCase{"BlankFirstLineIsKeptAndTrimmed", {" \t", "end."}, {"", "end."}},
        LinesCase{"LabelResolvedToLineAfterIt",
                  {":start", "goto :start", "end."},
                  {"", "goto 1", "end."}},
        LinesCase{"SpacingNormalised", {"lade 1", ":a", "goto   :a"}, {"lade 1", "", "goto 2"}},
        LinesCase{
            "FirstLabelRegardlessOfCaseWins", {":Loop", ":loop", "goto :LOOP"}, {"", "", "goto 1"}},
        LinesCase{"PrintArgumentIsAReference",
                  {"lade 1", "lade 2", "lade 3", "lade 4", ":hallo", "print :hallo"},
                  {"lade 1", "lade 2", "lade 3", "lade 4", "", "print 5"}},
        LinesCase{"LabelLineLastStaysAsBlankLine", {"end.", ":x"}, {"end.", ""}},
        LinesCase{"CommentsStrippedBeforeEverything",
                  {"  goto :a ; weiter", ":a;ziel", "end. ;fertig", ";"},
                  {"goto 2", "", "end."}},
        LinesCase{"UnresolvableReferenceLeftAsItStands",
                  {":loop lade 5", "goto :loop", "end."},
                  {"", "goto :loop", "end."}},
        LinesCase{"LabelLineWithTextResolvedByWholeLine",
                  {":loop lade 5", "goto :loop lade 5", "end."},
                  {"", "goto 1", "end."}},
        LinesCase{"TabIsNoSeparator", {"goto\t:a", ":a"}, {"goto\t:a", ""}},
        LinesCase{"LabelDefinedOnLastLineOfMany",
                  {"goto :ende", "", "", ":ende", "", ""},
                  {"goto 4", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Cuts each line at its first semicolon and trims nothing, so "  x ;" keeps "  x " and "a;b;c"
// keeps "a".
TEST(SourceWorker, StripCommentsCutsAtTheFirstSemicolonOnly) {
    TSyntax syntax = Defaults();
    const TTextLineList source = ListOf({"print a;b", ";nur", "lade 1", "  x ;", "a;b;c"});
    Worker worker(&source, syntax);
    worker.StripComments();
    EXPECT_EQ(worker.GetLines().Texts(),
              (std::vector<std::string>{"print a", "", "lade 1", "  x ", "a"}));
}

struct SplitCase {
    std::string line;
    std::string op;
    std::string arg;
    std::string stored; // the line as the worker keeps it afterwards
};

// The stored line loses blanks and control characters at both ends (\x01, \r) and keeps its inner
// spacing. Op and argument come from a split at the first space and are trimmed too, so "lade\t 5"
// gives "lade" and "5", while "lade\t5" has no space and stays whole as op.
TEST(SourceWorker, SplitLineTrimsInPlaceAndSplitsAtTheFirstSpace) {
    const SplitCase cases[] = {
        {"lade 5", "lade", "5", "lade 5"},
        {"  print   Hallo Welt ", "print", "Hallo Welt", "print   Hallo Welt"},
        {"lade\t5", "lade\t5", "", "lade\t5"},
        {"lade\t 5", "lade", "5", "lade\t 5"},
        {":loop", ":loop", "", ":loop"},
        {"   ", "", "", ""},
        {"  lade 7  ", "lade", "7", "lade 7"},
        {"\x01lade\x1f 7\r", "lade", "7", "lade\x1f 7"},
    };
    TSyntax syntax = Defaults();
    for (const auto& c : cases) {
        const TTextLineList source = ListOf({c.line});
        Worker worker(&source, syntax);
        // Both outputs start non-empty, so the cases expecting "" prove that SplitLine overwrites
        // them.
        std::string op = "alt", arg = "alt";
        worker.SplitLine(0, op, arg);
        EXPECT_EQ(op, c.op) << c.line;
        EXPECT_EQ(arg, c.arg) << c.line;
        EXPECT_EQ(worker.GetLines()[0], c.stored) << c.line;
    }
}

// A null source gives an empty copy; SetSource replaces the copy without stripping comments or
// resolving anything.
TEST(SourceWorker, SetSourceReplacesTheCopyAndDoesNotPrepare) {
    TSyntax syntax = Defaults();
    Worker worker(nullptr, syntax);
    EXPECT_EQ(worker.GetLines().Count(), 0);
    worker.SetSource(ListOf({"lade 1 ; x", ""}));
    EXPECT_EQ(worker.GetLines().Texts(), (std::vector<std::string>{"lade 1 ; x", ""}));
    worker.SetSource(ListOf({"end."}));
    EXPECT_EQ(worker.GetLines().Texts(), (std::vector<std::string>{"end."}));
}

TEST(SourceWorker, OtherLabelMarkerAndCaseSensitiveLabels) {
    TSyntax syntax = Defaults();
    syntax.Label = "L_";
    const TTextLineList source = ListOf({"l_x", "L_x", "goto L_X", "goto l_x"});
    Worker worker(&source, syntax);
    worker.Prepare();
    // "l_x" is no label line (the marker is matched by bytes), so only line 1
    // enters the table; "goto l_x" is no reference and stays.
    EXPECT_EQ(worker.GetLines().Texts(),
              (std::vector<std::string>{"l_x", "", "goto 2", "goto l_x"}));
}

TEST(SourceWorker, ManyLabelsResolveInOnePass) {
    TSyntax syntax = Defaults();
    TTextLineList source;
    const int labels = 20000;
    for (int i = 0; i < labels; ++i) {
        source.Add(":l" + std::to_string(i));
        source.Add("goto :L" + std::to_string(labels - 1 - i));
    }
    Worker worker(&source, syntax);
    worker.Prepare();
    for (int i = 0; i < labels; ++i) {
        ASSERT_EQ(worker.GetLines()[2 * i], "");
        ASSERT_EQ(worker.GetLines()[2 * i + 1], "goto " + std::to_string(2 * (labels - 1 - i) + 1));
    }
}

// A line holds a command when text remains after the comment is cut and blanks are trimmed and it
// is no label line; unknown words such as "junk" count, since the checker reports them.
TEST(SourceWorker, LinesThatHoldACommand) {
    TSyntax syntax;
    syntax.LoadDefaults();
    const std::pair<const char*, bool> cases[] = {
        {"", false},          {"   \t", false},        {"; comment", false},
        {"  ;", false},       {":loop", false},        {"  :loop ; x", false},
        {"data 1", true},     {"  end. ; stop", true}, {"junk", true}, // the test reports it
        {"goto :loop", true},
    };
    for (const auto& [line, holds] : cases) {
        EXPECT_EQ(LineHoldsCommand(line, syntax), holds) << '"' << line << '"';
    }
}

} // namespace
} // namespace quarnel
