// The Info dialog's fixed texts: change log, credits and the licence cut out
// of its file.

#include "about_fixture.h"

namespace quarnel {
namespace {

using namespace test;

// The change log must equal these lines exactly and in order. The size assertion guards the
// expected list itself against an accidental edit.
TEST(AboutTexts, ChangeLogHoldsTheFortyLines) {
    TAboutDialog dialog;
    auto* memo = Child<QPlainTextEdit>(dialog, "ChangeLogText");
    ASSERT_NE(memo, nullptr);
    const QStringList expected = {
        "Version 0.3",
        "-------------",
        "[IDE]",
        " + Anzeige von Registern, Flags und Stack",
        " + Step",
        " + Doppelklick auf Fehler springt in Zeile",
        " * Probleme mit Entf behoben",
        " * negative Zahlen nun von Konsole lesbar",
        " * Leerzeilen am Ende werden nun nicht mehr als Fehler erkannt",
        " * minor Bugfixes",
        "",
        "Version 0.2",
        "-------------",
        "[IDE]",
        " + Dateiname in Titelleiste",
        " + Umstellung auf die SynEdit-Komponenten",
        " + Zeilennummern",
        " + mehrmaliges Rückgängig machen und Wiederherstellen",
        " + Suchen und Ersetzen",
        " + Kommentare und Zahlen werden gehighlighted",
        " + Programmaublauf kann abgebrochen werden(auch Endlosschleifen)",
        " + löschen der Konsole möglich",
        " * Problem mit Leerzeichen nach Labels gefixt",
        " * minor Bugfixes",
        "",
        "Version 0.1",
        "-------------",
        " --> erste Version",
        "[IDE]",
        " + SyntaxCheck",
        " + Interpretation",
        " + per ini-Datei anpassbare Mnemonics",
        " + eingebaute Mini-Konsole",
        "[ASM]",
        " + Stack",
        " + 32Bit-Register(Akku, InstructionPointer, Flags)",
        " + Arithmetische Operationen",
        " + Ein-Ausgabe auf Console",
        " + Labels",
        " + Sprungbefehle",
    };
    ASSERT_EQ(expected.size(), 40);
    EXPECT_EQ(Lines(memo), expected);
}

TEST(AboutTexts, CreditsAreFourteenLinesOfParagraphsWithThreeDashItems) {
    TAboutDialog dialog;
    auto* memo = Child<QPlainTextEdit>(dialog, "CreditsText");
    ASSERT_NE(memo, nullptr);
    const QStringList lines = Lines(memo);
    // There are fourteen lines in all, with no blank first or last line. Each "- " item must
    // follow a blank line, and each blank line must be followed by text, so no two blank lines
    // ever stand together.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_FALSE(lines.first().isEmpty());
    EXPECT_FALSE(lines.last().isEmpty());
    int items = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("- "))) {
            ++items;
            // Each item opens a paragraph of its own.
            EXPECT_TRUE(i > 0 && lines[i - 1].isEmpty()) << "line " << i + 1;
        }
        // i + 1 < size keeps the look-ahead in range. A blank last line has already failed the
        // check above.
        if (lines[i].isEmpty() && i + 1 < lines.size()) {
            EXPECT_FALSE(lines[i + 1].isEmpty()) << "line " << i + 2;
        }
    }
    EXPECT_EQ(items, 3);
}

// The cut-out licence is checked by its first line, its trimmed last line and three markers inside
// it, not by its full text of more than 400 lines.
TEST(AboutTexts, LicenseRunsFromItsTitleToTheNoteOnExhibitA) {
    TAboutDialog dialog;
    auto* memo = Child<QPlainTextEdit>(dialog, "LicenseText");
    ASSERT_NE(memo, nullptr);
    const QStringList lines = Lines(memo);
    ASSERT_GT(lines.size(), 400);
    EXPECT_EQ(lines.first(), "Mozilla Public License Version 1.1");
    EXPECT_EQ(lines.last().trimmed(), "Original Code Source Code for Your Modifications.]");
    const QString text = memo->toPlainText();
    EXPECT_TRUE(text.contains("EXHIBIT A -Mozilla Public License."));
    EXPECT_TRUE(text.contains("The Original Code is ______"));
    EXPECT_TRUE(text.contains("[NOTE: The text of this Exhibit A"));
}

// One file's text handed to LicenseExcerpt, and the exact excerpt expected back.
struct TExcerptCase {
    const char* Name;
    QString FileText;
    QString Expected;
};

std::ostream& operator<<(std::ostream& out, const TExcerptCase& c) {
    return out << c.Name;
}

class LicenseExcerptCase : public testing::TestWithParam<TExcerptCase> {};

TEST_P(LicenseExcerptCase, CutsTheLicenceOutOfTheFile) {
    // The result is compared whole, so any leading text, trailing newline or stray carriage return
    // left in the excerpt fails the case.
    EXPECT_EQ(LicenseExcerpt(GetParam().FileText), GetParam().Expected);
}

// In the first case, the indented licence name and the Version line below it join into one title
// line, the body keeps its own indentation, and the final newline is dropped. In the second case,
// the text before the title and the text after the [NOTE line are cut off, and CRLF endings become
// plain newlines.
INSTANTIATE_TEST_SUITE_P(
    Files, LicenseExcerptCase,
    testing::Values(
        TExcerptCase{"CentredTitleOnTwoLines",
                     "        MOZILLA PUBLIC LICENSE\n              Version 1.1\n\n  ----\n"
                     "1. Definitions.\n     [NOTE: The text\n     Modifications.]\n",
                     "Mozilla Public License Version 1.1\n\n  ----\n"
                     "1. Definitions.\n     [NOTE: The text\n     Modifications.]"},
        TExcerptCase{"PackagingAroundTheLicenceAndCrLf",
                     "This package is licensed as follows.\r\n\r\n"
                     "Mozilla Public License Version 1.1\r\nbody\r\n"
                     "[NOTE: the end.]\r\n\r\n-- packager notes\r\n",
                     "Mozilla Public License Version 1.1\nbody\n[NOTE: the end.]"},
        // "Version 1.1" is a title line only right below the licence's name.
        TExcerptCase{"VersionLineElsewhereIsNoTitle",
                     "Version 1.1\nMozilla Public License\n\nVersion 1.1\nbody\n[NOTE: x]",
                     "Mozilla Public License Version 1.1\nbody\n[NOTE: x]"}),
    [](const testing::TestParamInfo<TExcerptCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quarnel
