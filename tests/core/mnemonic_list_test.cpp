#include "mnemonic_list.h"
#include "syntax.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TSyntax Defaults() {
    TSyntax syntax;
    syntax.LoadDefaults();
    return syntax;
}

std::vector<std::string> ListOf(const TSyntax* syntax) {
    TTextLineList lines;
    AppendMnemonicList(syntax, lines);
    return lines.Texts();
}

TEST(MnemonicList, DefaultSyntaxGivesTheFortyFourLines) {
    const TSyntax syntax = Defaults();
    const std::vector<std::string> expected = {
        "Mnemonics",
        "---------",
        "",
        "(Kommentare beginnen mit einem Semikolon.)",
        "",
        "[Standard-Befehle:]",
        "read N --> Zahl von Console lesen und in Stack an Position N schreiben.",
        "",
        "writ N --> Inhalt des Stack an Position N auf Console ausgeben.",
        "",
        "lade N --> Inhalt des Stack an Position Nin Akku laden",
        "",
        "stor N --> Inhalt des Akku in Stack an Position N schreiben",
        "",
        "add+ N --> Inhalt des Stacks an Position N zu Akku hinzuaddieren.",
        "",
        "sub- N --> Inhalt des Stacks an Position N von Akku subtrahieren.",
        "",
        "mul* N --> Inhalt des Stacks an Position N mit Akku multiplizieren.",
        "",
        "div/ N --> Akku durch Inhalt des Stacks an Position N dividieren.",
        "",
        ":Label --> Label definieren.",
        "",
        "goto :Label --> zu Label springen.",
        "",
        "go.0 :Label --> zu Label springen, wenn das Zero-Flag gesetzt ist.",
        "",
        "go.p :Label --> zu Label springen, wenn das Sign-Flag nicht gesetzt ist.",
        "",
        "end. --> Ende des Programms.",
        "",
        "[Zus\xE4tzliche Befehle:]",
        "push --> Inhalt des Akku auf Stack pushen",
        "",
        "pop --> Oberstes Element aus dem Stack entnehmen und in Akku laden.",
        "",
        "gosub Label --> EIP(InstructionPointer) auf Stack pushen und zu Label springen.",
        "",
        "ret --> an vorher auf Stack gepushte Position zur\xFC"
        "ckspringen.",
        "",
        "data N --> N in akku laden.",
        "",
        "print Text --> Text auf Console ausgeben.",
    };
    EXPECT_EQ(ListOf(&syntax), expected);
}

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
