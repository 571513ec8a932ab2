/*
 * Checks the listing that AppendMnemonicList writes into a line list for a syntax. It covers the
 * full default listing, which rows vanish when a mnemonic is empty, that mnemonics appear exactly
 * as currently stored, and the short note printed when there is no syntax. Each test starts from
 * the default syntax, changes some fields and reads the listing back through ListOf.
 */
#include "mnemonic_list.h"
#include "syntax.h"

#include "default_mnemonic_list.h"
#include "default_syntax.h"
#include "text1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TSyntax Defaults() {
    return test::DefaultSyntax();
}

// Turns the listing into plain strings so whole listings can be compared with EXPECT_EQ. A null
// syntax is passed straight through.
std::vector<std::string> ListOf(const TSyntax* syntax) {
    TTextLineList lines;
    AppendMnemonicList(syntax, lines);
    return lines.Texts();
}

// The reference listing is kept in UTF-8 and converted to Windows-1252 here, because the listing
// under test must equal those converted bytes.
TEST(MnemonicList, DefaultSyntaxGivesTheFortyFourLines) {
    const TSyntax syntax = Defaults();
    std::vector<std::string> expected;
    for (const std::string& line : test::DefaultMnemonicListUtf8()) {
        expected.push_back(*Utf8ToCp1252(line));
    }
    EXPECT_EQ(ListOf(&syntax), expected);
}

// Blanking two mnemonics removes exactly their two rows, leaving 42. The empty lines at indices 7
// and 8 both remain even though their group lost a row.
TEST(MnemonicList, EmptyMnemonicsDropTheirLineButNotTheEmptyLineAfter) {
    TSyntax syntax = Defaults();
    syntax.WriteInt = "";
    syntax.Print = "";
    const auto lines = ListOf(&syntax);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[6].substr(0, 5), "read ");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9].substr(0, 5), "lade ");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "data N --> N in akku laden.");
}

TEST(MnemonicList, EmptyLabelDropsItsRowButJumpsStayWithOneBlank) {
    TSyntax syntax = Defaults();
    syntax.Label = "";
    const auto lines = ListOf(&syntax);
    EXPECT_EQ(lines[20].substr(0, 5), "div/ ");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(lines[22], "");
    EXPECT_EQ(lines[23], "goto Label --> zu Label springen.");
}

// ParseCommand lower-cases the stored mnemonics, so after it the listing shows "read" instead of
// "READ". The label "L:" is still shown as it was set.
TEST(MnemonicList, ShowsMnemonicsAsStoredIncludingParseLowerCasing) {
    TSyntax syntax = Defaults();
    syntax.ReadInt = "READ";
    syntax.Label = "L:";
    EXPECT_EQ(ListOf(&syntax)[6].substr(0, 5), "READ ");
    syntax.ParseCommand("x", "");
    const auto lines = ListOf(&syntax);
    EXPECT_EQ(lines[6].substr(0, 5), "read ");
    EXPECT_EQ(lines[22], "L:Label --> Label definieren.");
    // Built anew each time: the same list, not a doubled one.
    EXPECT_EQ(ListOf(&syntax), lines);
}

TEST(MnemonicList, WithoutSyntaxOnlyTheHeaderAndANote) {
    const std::vector<std::string> expected = {
        "Mnemonics", "---------",
        "",          "(Kommentare beginnen mit einem Semikolon.)",
        "",          "Kann Syntax-Informationen nicht lesen. Syntax nicht gesetzt."};
    EXPECT_EQ(ListOf(nullptr), expected);
}

} // namespace
} // namespace quarnel
