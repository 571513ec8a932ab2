// Reading and writing Syntax.ini.

#include "file_io.h"
#include "instruction_set.h"
#include "syntax.h"
#include "temp_dir.h"

#include "default_syntax.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarnel {
namespace {

using test::TempDir;

// Loads the text through a real file in a temporary folder, so the file-reading path is the one
// tested.
TSyntax LoadText(const std::string& text) {
    TempDir dir;
    TSyntax syntax;
    syntax.LoadFromFile(dir.Write("Syntax.ini", text));
    return syntax;
}

TSyntax Defaults() {
    return test::DefaultSyntax();
}

// Compares the two numeric settings and then every mnemonic through the table's member pointers,
// so a new table entry is checked without any change here.
void ExpectSameSettings(const TSyntax& a, const TSyntax& b) {
    EXPECT_EQ(a.StackSize, b.StackSize);
    EXPECT_EQ(a.CaseSensitive, b.CaseSensitive);
    for (const auto& setting : MnemonicSettings()) {
        EXPECT_EQ(a.*setting.Field, b.*setting.Field) << setting.Key;
    }
}

// Construction alone sets nothing: the defaults arrive only through loading.
TEST(SyntaxFile, FreshInstanceIsEmptyUntilLoaded) {
    TSyntax syntax;
    EXPECT_EQ(syntax.StackSize, 0);
    EXPECT_FALSE(syntax.CaseSensitive);
    for (const auto& setting : MnemonicSettings()) {
        EXPECT_EQ(syntax.*setting.Field, "") << setting.Key;
    }
}

// A missing file is not an error and yields the defaults: a stack size of 32, case-insensitive
// matching, and the mnemonics listed below in table order.
TEST(SyntaxFile, MissingFileGivesTheDefaults) {
    TempDir dir;
    TSyntax syntax;
    syntax.LoadFromFile(dir.File("Syntax.ini"));
    EXPECT_EQ(syntax.StackSize, 32);
    EXPECT_FALSE(syntax.CaseSensitive);
    const char* expected[] = {"read", "writ", "lade", "stor",  "add+", "sub-", "mul*",
                              "div/", "goto", "go.0", "go.p",  ":",    "end.", "print",
                              "data", "push", "pop",  "gosub", "ret"};
    int i = 0;
    for (const auto& setting : MnemonicSettings()) {
        EXPECT_EQ(syntax.*setting.Field, expected[i++]) << setting.Key;
    }
}

// The shipped file must load to exactly the defaults.
TEST(SyntaxFile, ShippedFileHoldsEveryKeyWithItsDefault) {
    const std::string shipped = std::string(QUARNEL_SOURCE_DIR) + "/app/Syntax.ini";
    TSyntax syntax;
    syntax.LoadFromFile(shipped);
    ExpectSameSettings(syntax, Defaults());
    // Every key stands in the file itself, so a teacher sees what can be
    // changed; defaults alone would also pass the check above.
    std::string text = TempDir::ReadAll(shipped);
    for (const auto& setting : MnemonicSettings()) {
        // Each key line must have CR LF on both sides, which also checks that the shipped file
        // uses CR LF line ends.
        EXPECT_NE(text.find(std::string("\r\n") + setting.Key + "=" + setting.Default + "\r\n"),
                  std::string::npos)
            << setting.Key;
    }
}

// The same value string is written for both settings, so one row checks how each of them reads it.
struct NumericCase {
    const char* value;
    std::int32_t stackSize;
    bool caseSensitive;
    friend void PrintTo(const NumericCase& c, std::ostream* os) { *os << c.value; }
};

class NumericSettings : public testing::TestWithParam<NumericCase> {};

// Both settings use the number syntax of the parser. A value that is not a number leaves the
// defaults (32 and false); any non-zero number turns CaseSensitive on, so "-1" and "2" give true,
// "0" gives false, and the word "true" gives false.
TEST_P(NumericSettings, FollowTheNumberSyntax) {
    const auto& c = GetParam();
    const TSyntax syntax = LoadText(std::string("[GeneralSettings]\nStackSize=") + c.value +
                                    "\nCaseSensitive=" + c.value + "\n");
    EXPECT_EQ(syntax.StackSize, c.stackSize);
    EXPECT_EQ(syntax.CaseSensitive, c.caseSensitive);
}

INSTANTIATE_TEST_SUITE_P(Values, NumericSettings,
                         testing::Values(NumericCase{"0x10", 16, true},
                                         NumericCase{"$10", 16, true},
                                         NumericCase{"abc", 32, false}, NumericCase{"", 32, false},
                                         NumericCase{"12 wort", 32, false},
                                         NumericCase{"true", 32, false}, NumericCase{"2", 2, true},
                                         NumericCase{"-1", -1, true}, NumericCase{"0", 0, false},
                                         NumericCase{"1", 1, true},
                                         NumericCase{"2147483647", 2147483647, true}));

// The whole file text, plus the ReadInt and Jmp mnemonics that must result from reading it.
struct ReadingCase {
    const char* name;
    std::string text;
    const char* readInt; // the ReadInt mnemonic that results
    const char* jmp;     // the Jmp mnemonic that results
    friend void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }
};

class ReadingRules : public testing::TestWithParam<ReadingCase> {};

// LoadFromBytes is fed the same text and must give the same settings as reading it from a file.
TEST_P(ReadingRules, GiveTheExpectedMnemonics) {
    const TSyntax syntax = LoadText(GetParam().text);
    EXPECT_EQ(syntax.ReadInt, GetParam().readInt);
    EXPECT_EQ(syntax.Jmp, GetParam().jmp);
    // The browser has no files: the same bytes, handed over, read the same.
    TSyntax fromBytes;
    fromBytes.LoadFromBytes(GetParam().text);
    ExpectSameSettings(fromBytes, syntax);
}

// Section and key names ignore case and are trimmed, and values are trimmed at the ends only. Only
// the last section of a given name counts, so its earlier namesake loses ReadInt=r1, and the last
// key wins. An empty value gives an empty mnemonic, not the default. A leading BOM spoils the
// first header, and lines starting with ";" are skipped. The value keeps ";", "=" and quotes, and
// CR, LF and CR LF all end a line.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadingRules,
    testing::Values(
        ReadingCase{"SectionAndKeyIgnoreCase", "[basicoperators]\nreadint=lies\n", "lies", "goto"},
        ReadingCase{"BlanksAroundEqualsDropped", "[BasicOperators]\nJmp  =  jump\n", "read",
                    "jump"},
        ReadingCase{"LastOfTwoSectionsOnly",
                    "[BasicOperators]\nJmp=j1\nReadInt=r1\n[BasicOperators]\nJmp=j2\n", "read",
                    "j2"},
        ReadingCase{"LastKeyCounts", "[BasicOperators]\nJmp=j1\nJmp=j2\n", "read", "j2"},
        ReadingCase{"EmptyValueIsEmptyMnemonic", "[BasicOperators]\nReadInt=\n", "", "goto"},
        ReadingCase{"BomHidesFirstHeader",
                    "\xEF\xBB\xBF[BasicOperators]\nReadInt=lies\n[ExtendedOperators]\n", "read",
                    "goto"},
        ReadingCase{"EntriesBeforeFirstSectionIgnored", "ReadInt=lies\n[BasicOperators]\n", "read",
                    "goto"},
        ReadingCase{"CommentsAndBlankLinesSkipped",
                    "; Kommentar\n\n[BasicOperators]\n  ;ReadInt=lies\n\tJmp=sprung\n", "read",
                    "sprung"},
        ReadingCase{"SemicolonAndEqualsBelongToValue", "[BasicOperators]\nJmp=a;b=c\n", "read",
                    "a;b=c"},
        ReadingCase{"QuotesAreKept", "[BasicOperators]\nJmp=\"go\"\n", "read", "\"go\""},
        ReadingCase{"LineWithoutEqualsFindsNothing", "[BasicOperators]\nReadInt\n", "read", "goto"},
        ReadingCase{"HeaderNameTrimmed", "[  BasicOperators \t]\nReadInt=lies\n", "lies", "goto"},
        ReadingCase{"CrOnlyLines", "[BasicOperators]\rReadInt=lies\rJmp=j\r", "lies", "j"},
        ReadingCase{"CrLfLines", "[BasicOperators]\r\nReadInt=lies\r\n", "lies", "goto"},
        ReadingCase{"InnerBlanksKept", "[BasicOperators]\nReadInt=lies ein\n", "lies ein", "goto"},
        ReadingCase{"Windows1252Bytes", "[BasicOperators]\nReadInt=l\xE4s\n", "l\xE4s", "goto"},
        ReadingCase{"OtherSectionDoesNotCount", "[ExtendedOperators]\nReadInt=lies\n", "read",
                    "goto"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SyntaxFile, NulBytesAreOrdinaryCharacters) {
    // Trimming takes NULs only at the ends; inside a value they stay.
    static const char text[] = "[BasicOperators]\nReadInt=l\0s\0\n";
    // The length is given explicitly, so the NUL bytes reach the loader instead of ending the
    // string.
    const TSyntax syntax = LoadText(std::string(text, sizeof text - 1));
    EXPECT_EQ(syntax.ReadInt, std::string("l\0s", 3));
}

// A folder at the file path makes reading fail with TFileError, whose message names the file.
TEST(SyntaxFile, UnreadableFileThrowsAndChangesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("Syntax.ini"));
    TSyntax syntax;
    syntax.ReadInt = "vorher";
    try {
        syntax.LoadFromFile(dir.File("Syntax.ini"));
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Syntax.ini"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("kann nicht gelesen werden"), std::string::npos);
    }
    // The failed load changed nothing: ReadInt keeps its value and the defaults were not applied
    // (StackSize is still 0).
    EXPECT_EQ(syntax.ReadInt, "vorher");
    EXPECT_EQ(syntax.StackSize, 0);
}

// Saving writes the three sections in table order with CR LF line ends and a blank line after each
// section. CaseSensitive is written as 1 and an empty mnemonic as an empty value, and reading the
// file back gives the same settings.
TEST(SyntaxFile, SaveWritesAllKeysInOrderWithCrLf) {
    TempDir dir;
    TSyntax syntax = Defaults();
    syntax.StackSize = -5;
    syntax.CaseSensitive = true;
    syntax.Print = "";
    syntax.SaveToFile(dir.File("Syntax.ini"));
    const std::string expected =
        "[GeneralSettings]\r\nStackSize=-5\r\nCaseSensitive=1\r\n\r\n"
        "[BasicOperators]\r\nReadInt=read\r\nWriteInt=writ\r\nLoad=lade\r\nStore=stor\r\n"
        "Add=add+\r\nSubstract=sub-\r\nMultiply=mul*\r\nDevide=div/\r\nJmp=goto\r\n"
        "Jz=go.0\r\nJns=go.p\r\nLabel=:\r\nEnd=end.\r\n\r\n"
        "[ExtendedOperators]\r\nPrint=\r\nData=data\r\nPush=push\r\nPop=pop\r\n"
        "GoSub=gosub\r\nRet=ret\r\n\r\n";
    EXPECT_EQ(TempDir::ReadAll(dir.File("Syntax.ini")), expected);

    TSyntax reread;
    reread.LoadFromFile(dir.File("Syntax.ini"));
    ExpectSameSettings(reread, syntax);
}

// Saving into an existing file drops entries before the first section and all comment lines, but
// keeps foreign sections, lines without "=" and foreign keys. Known keys are replaced where they
// stand, under the header's original spelling, and missing keys follow at the end of their
// section.
TEST(SyntaxFile, SaveReplacesInPlaceKeepsForeignEntriesAndDropsComments) {
    TempDir dir;
    const std::string path =
        dir.Write("Syntax.ini", "vorspann=1\n; Kommentar\n[Eigenes]\nA=b\nohne gleich\n"
                                "[basicoperators]\nJmp=alt\nfremd=x\n");
    TSyntax syntax = Defaults();
    syntax.SaveToFile(path);
    const std::string text = TempDir::ReadAll(path);
    const std::string expectedStart = "[Eigenes]\r\nA=b\r\nohne gleich\r\n\r\n"
                                      "[basicoperators]\r\nJmp=goto\r\nfremd=x\r\nReadInt=read\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(text.find("Kommentar"), std::string::npos);
    EXPECT_EQ(text.find("vorspann"), std::string::npos);
    const auto general = text.find("[GeneralSettings]\r\nStackSize=32\r\nCaseSensitive=0\r\n");
    const auto extended = text.find("[ExtendedOperators]\r\n");
    ASSERT_NE(general, std::string::npos);
    ASSERT_NE(extended, std::string::npos);
    EXPECT_LT(general, extended); // missing sections follow the last one, in table order
}

// A missing folder is not created: saving there throws TFileError.
TEST(SyntaxFile, SaveIntoMissingFolderThrows) {
    TempDir dir;
    TSyntax syntax = Defaults();
    EXPECT_THROW(syntax.SaveToFile(dir.File("fehlt/Syntax.ini")), TFileError);
}

} // namespace
} // namespace quarnel
