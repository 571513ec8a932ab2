// Turning a line's operation and argument into a command, and the label test.

#include "instruction_set.h"
#include "printers.h"
#include "syntax.h"

#include "default_syntax.h"

#include <gtest/gtest.h>

#include <optional>

namespace quarnel {
namespace {

// Each test takes a fresh copy, because ParseCommand can lower-case mnemonic fields of the syntax
// in place (see the case-insensitive test below), so a shared instance would carry those changes
// from one case into the next.
TSyntax Defaults() {
    return test::DefaultSyntax();
}

// One table row: the operation and argument go to the parser unchanged, and an empty expected
// value means the line must be refused; PrintTo names a case in gtest output by its operation and
// argument.
struct ParseCase {
    const char* op;
    const char* arg;
    std::optional<TCommand> expected;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.op << " " << c.arg; }
};

class ParseWithDefaults : public testing::TestWithParam<ParseCase> {};

// Both entry points are checked on the same row, so IsValidCommand must be true exactly when
// ParseCommand yields a command.
TEST_P(ParseWithDefaults, GivesTheExpectedCommand) {
    TSyntax syntax = Defaults();
    const auto& c = GetParam();
    EXPECT_EQ(syntax.ParseCommand(c.op, c.arg), c.expected) << c.op << " | " << c.arg;
    EXPECT_EQ(syntax.IsValidCommand(c.op, c.arg), c.expected.has_value());
}

// The empty optional written as the expectation of a refused line.
const auto kNone = std::optional<TCommand>();
// Builds the expected command with a number argument; Text below builds it with a text argument.
TCommand Num(TCommandKind kind, std::int32_t value) {
    return TCommand(kind, value);
}
TCommand Text(TCommandKind kind, const char* text) {
    return TCommand(kind, std::string(text));
}

// Numbers accept a leading plus and the hex forms "$10", "0x10" and "x10", which all read as 16. A
// minus sign, trailing letters, an empty argument, "$FFFFFFFF" and 2147483648 (one past the int32
// maximum) are refused, while 2147483647 is accepted. Operation and argument are trimmed, as "
// writ\t" with " 3 " shows, and a jump takes no label text.
INSTANTIATE_TEST_SUITE_P(
    NumberArguments, ParseWithDefaults,
    testing::Values(
        ParseCase{"READ", "5", Num(ckReadInt, 5)}, ParseCase{"read", "-1", kNone},
        ParseCase{"read", "$10", Num(ckReadInt, 16)}, ParseCase{"read", "0x10", Num(ckReadInt, 16)},
        ParseCase{"read", "x10", Num(ckReadInt, 16)}, ParseCase{"read", "+7", Num(ckReadInt, 7)},
        ParseCase{"read", "7a", kNone}, ParseCase{"read", "2147483648", kNone},
        ParseCase{"read", "", kNone}, ParseCase{"read", "$FFFFFFFF", kNone},
        ParseCase{"  writ\t", " 3 ", Num(ckWriteInt, 3)}, ParseCase{"lade", "0", Num(ckLoad, 0)},
        ParseCase{"stor", "1", Num(ckStore, 1)}, ParseCase{"add+", "2", Num(ckAdd, 2)},
        ParseCase{"sub-", "3", Num(ckSubstract, 3)}, ParseCase{"mul*", "4", Num(ckMultiply, 4)},
        ParseCase{"div/", "5", Num(ckDevide, 5)}, ParseCase{"goto", "6", Num(ckJmp, 6)},
        ParseCase{"go.0", "7", Num(ckJz, 7)}, ParseCase{"go.p", "8", Num(ckJns, 8)},
        ParseCase{"gosub", "9", Num(ckGoSub, 9)}, ParseCase{"goto", ":label", kNone},
        ParseCase{"read", "2147483647", Num(ckReadInt, 2147483647)}));

// Unlike read, data takes negative decimals down to -2147483647, and "$FFFFFFFF" reads as -1. Both
// spellings of -2147483648, "$80000000", an empty argument and two numbers separated by a blank
// are all refused.
INSTANTIATE_TEST_SUITE_P(
    Data, ParseWithDefaults,
    testing::Values(ParseCase{"data", "-5", Num(ckData, -5)},
                    ParseCase{"data", "-2147483648", kNone}, ParseCase{"data", "$80000000", kNone},
                    ParseCase{"data", "-$80000000", kNone},
                    ParseCase{"data", "$FFFFFFFF", Num(ckData, -1)},
                    ParseCase{"data", "12 34", kNone}, ParseCase{"data", "", kNone},
                    ParseCase{"data", "-2147483647", Num(ckData, -2147483647)}));

// print needs a non-empty text, which is trimmed at both ends but keeps its case, inner blanks and
// Windows-1252 bytes. push, pop and ret take no argument at all. end. accepts an empty argument or
// exactly "0", but not "00" or "+0". Blank, glued ("lade5"), label and unknown operations give no
// command.
INSTANTIATE_TEST_SUITE_P(
    TextAndEmptyArguments, ParseWithDefaults,
    testing::Values(ParseCase{"print", "", kNone},
                    ParseCase{"print", "Hallo Welt", Text(ckPrint, "Hallo Welt")},
                    ParseCase{"PRINT", "  Gro\xDF  und KLEIN ",
                              Text(ckPrint, "Gro\xDF  und KLEIN")},
                    ParseCase{"push", "", Num(ckPush, 0)}, ParseCase{"push", "1", kNone},
                    ParseCase{"pop", "", Num(ckPop, 0)}, ParseCase{"ret", "", Num(ckRet, 0)},
                    ParseCase{"ret", "0", kNone}, ParseCase{"end.", "", Num(ckEnd, 0)},
                    ParseCase{"end.", "0", Num(ckEnd, 0)}, ParseCase{"end.", "00", kNone},
                    ParseCase{"end.", "+0", kNone}, ParseCase{"END.", "", Num(ckEnd, 0)},
                    ParseCase{"", "", kNone}, ParseCase{"   ", "5", kNone},
                    ParseCase{"lade5", "", kNone}, ParseCase{":loop", "", kNone},
                    ParseCase{"unbekannt", "1", kNone}));

// With the default case-insensitive rule, parsing a non-empty operation lower-cases the shared
// mnemonic fields of the syntax in place, but Label and End keep their spelling.
TEST(ParseCommand, CaseInsensitiveParseLowerCasesTheSharedMnemonicsButNotLabelAndEnd) {
    TSyntax syntax = Defaults();
    syntax.ReadInt = "READ";
    syntax.Label = "L:";
    syntax.End = "ENDE";
    syntax.Print = "Druck";

    // An empty operation parses nothing and lowers nothing.
    EXPECT_EQ(syntax.ParseCommand("  ", "5"), std::nullopt);
    // The blank operation was refused before any field was lowered, so ReadInt still has its
    // capitals.
    EXPECT_EQ(syntax.ReadInt, "READ");

    EXPECT_EQ(syntax.ParseCommand("Read", "5"), Num(ckReadInt, 5));
    EXPECT_EQ(syntax.ReadInt, "read");
    EXPECT_EQ(syntax.Print, "druck");
    EXPECT_EQ(syntax.Label, "L:");
    EXPECT_EQ(syntax.End, "ENDE");
    // The End mnemonic keeps its capitals but is matched by the same rule as
    // every other command: any spelling reaches it.
    EXPECT_EQ(syntax.ParseCommand("ENDE", ""), Num(ckEnd, 0));
    EXPECT_EQ(syntax.ParseCommand("ende", "0"), Num(ckEnd, 0));
    EXPECT_EQ(syntax.End, "ENDE");
}

// Each row sets the End mnemonic and the case rule, then checks IsEndMnemonic on an operation.
// Without case sensitivity the match ignores case, including the Windows-1252 capital 0xC4 against
// 0xE4, and trims the operation; with case sensitivity bytes must match exactly, and a different
// word never matches.
TEST(ParseCommand, EndMnemonicFollowsTheCaseRuleOfEveryCommand) {
    struct Case {
        const char* end;
        bool caseSensitive;
        const char* operation;
        bool isEnd;
    };
    const Case cases[] = {
        {"end.", false, "end.", true},       {"end.", false, "END.", true},
        {"ENDE", false, "ENDE", true},       {"ENDE", false, " ende ", true},
        {"\xC4NDE", false, "\xE4nde", true}, // Windows-1252 letters too
        {"ENDE", true, "ENDE", true},        {"ENDE", true, "ende", false},
        {"end.", true, "END.", false},       {"end.", false, "ende", false},
    };
    for (const auto& c : cases) {
        TSyntax syntax = Defaults();
        syntax.End = c.end;
        syntax.CaseSensitive = c.caseSensitive;
        EXPECT_EQ(syntax.IsEndMnemonic(c.operation), c.isEnd) << c.end << " / " << c.operation;
        // ParseCommand with an empty argument must agree with IsEndMnemonic on every row.
        EXPECT_EQ(syntax.ParseCommand(c.operation, "") == Num(ckEnd, 0), c.isEnd)
            << c.end << " / " << c.operation;
    }
}

// In case-sensitive mode bytes are compared as they stand, and the stored mnemonic is not lowered.
TEST(ParseCommand, CaseSensitiveComparesBytes) {
    TSyntax syntax = Defaults();
    syntax.CaseSensitive = true;
    syntax.ReadInt = "Read";
    EXPECT_EQ(syntax.ParseCommand("READ", "5"), std::nullopt);
    EXPECT_EQ(syntax.ParseCommand("Read", "5"), Num(ckReadInt, 5));
    EXPECT_EQ(syntax.ReadInt, "Read");
}

// When one mnemonic serves several kinds, the argument decides. Push and Ret both accept an empty
// argument, and Push is taken; ReadInt and Data both accept 5, and ReadInt is taken. -5 is refused
// by ReadInt and so reaches Data, and "hallo" fits neither number rule and becomes Print.
TEST(ParseCommand, SharedMnemonicsFallThroughByArgumentRule) {
    TSyntax syntax = Defaults();
    syntax.Push = "x";
    syntax.Ret = "x";
    EXPECT_EQ(syntax.ParseCommand("x", ""), Num(ckPush, 0));
    syntax.ReadInt = "m";
    syntax.Data = "m";
    EXPECT_EQ(syntax.ParseCommand("m", "5"), Num(ckReadInt, 5));
    EXPECT_EQ(syntax.ParseCommand("m", "-5"), Num(ckData, -5));
    syntax.Print = "m";
    EXPECT_EQ(syntax.ParseCommand("m", "hallo"), Text(ckPrint, "hallo"));
}

// An empty mnemonic matches no operation, not even an empty one, and the old "print" spelling no
// longer reaches Print.
TEST(ParseCommand, EmptyMnemonicMatchesNothing) {
    TSyntax syntax = Defaults();
    syntax.Print = "";
    EXPECT_EQ(syntax.ParseCommand("", "Hallo"), std::nullopt);
    EXPECT_EQ(syntax.ParseCommand("print", "Hallo"), std::nullopt);
}

// The text is trimmed and must then begin with the marker byte for byte, even under the default
// case-insensitive rule ("l:x" does not match "L:"). A marker alone counts as a label, and an
// empty marker never matches.
TEST(IsLabel, FollowsTheLabelMarkerByteForByte) {
    struct Case {
        const char* marker;
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {":", "  :loop", true}, {":", "loop:", false}, {":", "", false},
        {":", ":", true},       {"", ":loop", false},  {"", "", false},
        {"L:", "l:x", false},   {"L:", "L:x", true},   {"L:", " \tL: ", true},
    };
    for (const auto& c : cases) {
        TSyntax syntax = Defaults();
        syntax.Label = c.marker;
        EXPECT_EQ(syntax.IsLabel(c.text), c.expected) << c.marker << " | " << c.text;
    }
}

// Every table entry that has a kind must be the very entry SettingOf returns for that kind
// (compared by address), and the count must equal kCommandKindCount, so each kind appears exactly
// once. The Label entry has no kind.
TEST(InstructionSet, TableCoversEveryKindOnce) {
    int kinds = 0;
    for (const auto& setting : MnemonicSettings()) {
        if (setting.Kind) {
            EXPECT_EQ(&SettingOf(*setting.Kind), &setting);
            ++kinds;
        }
    }
    EXPECT_EQ(kinds, kCommandKindCount);
    EXPECT_FALSE(LabelSetting().Kind.has_value());
    EXPECT_STREQ(LabelSetting().Key, "Label");
}

} // namespace
} // namespace quarnel
