/*
 * Tests ParseTestFile, which turns the bytes of an exercise test file into a TTestFile. Before the
 * first case a file may hold limits, a syntax file name or an embedded [Syntax] section of
 * Syntax.ini lines, and one [Aufgabe] task text. Each case opens with a [Fall: Name] line, and the
 * entries after it give inputs, expected output or trace lines, cells, accumulator, ending,
 * limits, points and visibility. Parsed text comes back in Windows-1252 whatever the file's
 * encoding or line breaks. Malformed files throw TTestFileError, whose message must start with the
 * quoted file name and a line.
 */
#include "exercise_file.h"

#include "text1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Every file is parsed under the name a.test, which each error message quotes.
TTestFile Parse(std::string_view bytes) {
    return ParseTestFile(bytes, "a.test");
}

// The message of a malformed file, as UTF-8 for readable comparisons.
std::string ErrorOf(std::string_view bytes) {
    try {
        Parse(bytes);
    } catch (const TTestFileError& e) {
        // Messages are Windows-1252 bytes; converting them lets expectations be written with UTF-8
        // escapes.
        return Cp1252ToUtf8(e.what());
    }
    // Returned when parsing succeeds; no expected fragment matches it, so the case fails with the
    // file shown.
    return "(kein Fehler)";
}

TEST(TestFile, ReadsEveryKindOfEntry) {
    // Keys match in any letter case, a ';' ends a value, spaces around header parts are ignored,
    // and entries after a case header, limits included, belong to that case.
    const TTestFile file = Parse("; Aufgabe 3\n"
                                 "Schrittgrenze: 500\n"
                                 "[Fall: zwei positive Zahlen]\n"
                                 "Eingabe: 17  25\n"
                                 "eingabe: -3 ; Kommentar\n"
                                 "Ausgabe: Die Summe ist:\n"
                                 "Ausgabe:\n"
                                 "Zelle 2: 42\n"
                                 "Zelle $A: -1\n"
                                 "Akku: 42\n"
                                 "Ende: Fehler\n"
                                 "Ausgabegrenze: 7\n"
                                 "  [ Fall :  zweiter ]  \n"
                                 "Protokoll: 8: data 42\t<AC> = 42\n"
                                 "Protokoll: --- Programmende ---\n"
                                 "Protokoll:\n"
                                 "Protokoll:\n"
                                 "Schrittgrenze: 9\n");
    ASSERT_EQ(file.Cases.size(), 2u);
    const TTestCase& first = file.Cases[0];
    EXPECT_EQ(first.Name, "zwei positive Zahlen");
    // Line is the 1-based line of the case header: a comment and the step limit come first, so it
    // is 3.
    EXPECT_EQ(first.Line, 3);
    // Every Eingabe line adds its tokens in order; runs of spaces and the trailing comment are
    // dropped.
    EXPECT_EQ(first.Inputs, (std::vector<std::string>{"17", "25", "-3"}));
    EXPECT_EQ(first.Compare, TCompareMode::Output);
    // The empty Ausgabe line stays as an expected empty line, unlike the trailing empty Protokoll
    // lines of the second case.
    EXPECT_EQ(first.Expected, (std::vector<std::string>{"Die Summe ist:", ""}));
    // Cells keep file order, and $A is read as hexadecimal, cell 10.
    EXPECT_EQ(first.Cells, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 42}, {10, -1}}));
    EXPECT_EQ(first.Accumulator, 42);
    EXPECT_EQ(first.Ending, TEnding::Failure);
    // 500 comes from the first case's own line; the later Schrittgrenze: 9 belongs to the second
    // case.
    EXPECT_EQ(first.StepLimit, 500);
    EXPECT_EQ(first.OutputLimit, 7);

    const TTestCase& second = file.Cases[1];
    EXPECT_EQ(second.Name, "zweiter");
    // Protokoll lines select the Transcript mode; the tab inside an expected line is kept.
    EXPECT_EQ(second.Compare, TCompareMode::Transcript);
    // Trailing empty console lines never decide a case.
    EXPECT_EQ(second.Expected,
              (std::vector<std::string>{"8: data 42\t<AC> = 42", "--- Programmende ---"}));
    EXPECT_EQ(second.Ending, TEnding::Normal);
    EXPECT_EQ(second.StepLimit, 9);
    // The first case's output limit of 7 does not carry over to the next case.
    EXPECT_EQ(second.OutputLimit, kDefaultOutputLimit);
}

TEST(TestFile, DefaultsHoldWithoutLimits) {
    // A lone Ende line is enough for a case, since Ende counts as something checked.
    const TTestFile file = Parse("[Fall: a]\nEnde: Schrittgrenze\n");
    EXPECT_EQ(file.Cases[0].StepLimit, kDefaultStepLimit);
    EXPECT_EQ(file.Cases[0].OutputLimit, kDefaultOutputLimit);
    EXPECT_EQ(file.Cases[0].Ending, TEnding::StepLimit);
}

TEST(TestFile, Utf8AndWindows1252AndEveryLineBreakGiveTheSameCases) {
    const std::string utf8 = "[Fall: Gr\u00F6\u00DFe]\nAusgabe: \u201EM\u00FCller\u201C\n";
    const std::string cp1252 = "[Fall: Gr\xF6\xDF"
                               "e]\r\nAusgabe: \x84M\xFCller\x93\r\n";
    // The same case four ways: UTF-8, UTF-8 after a byte order mark, Windows-1252 with CRLF, and
    // Windows-1252 with lone CR and no final break.
    const std::string variants[] = {
        utf8,
        "\xEF\xBB\xBF" + utf8,
        cp1252,
        "[Fall: Gr\xF6\xDF"
        "e]\rAusgabe: \x84M\xFCller\x93",
    };
    for (const std::string& bytes : variants) {
        const TTestFile file = Parse(bytes);
        // ASSERT stops this variant before Cases[0] is read when the count is wrong.
        ASSERT_EQ(file.Cases.size(), 1u) << bytes;
        // Names and expected lines always come back as Windows-1252 bytes, so UTF-8 input is
        // converted on reading.
        EXPECT_EQ(file.Cases[0].Name, "Gr\xF6\xDF"
                                      "e")
            << bytes;
        EXPECT_EQ(file.Cases[0].Expected, std::vector<std::string>{"\x84M\xFCller\x93"}) << bytes;
    }
}

// The encoding is decided from the whole file, by a strict UTF-8 check: a
// file that is not well-formed UTF-8 anywhere is Windows-1252 throughout,
// even where single spots would decode.
TEST(TestFile, EncodingIsDecidedFromTheWholeFile) {
    struct Case {
        const char* name;
        std::string output;  // the bytes after "Ausgabe: "
        std::string read;    // what the case expects, Windows-1252
        bool marked = false; // a byte order mark in front
    };
    // Each broken case puts a well-formed UTF-8 pair before the broken bytes and expects that pair
    // back as its two raw bytes: one bad sequence anywhere makes every line Windows-1252.
    const Case cases[] = {
        // Windows-1252 whose first high bytes (DF 93) look like a UTF-8 pair.
        {"windows1252", "Ma\xDF\x93 f\xFCr", "Ma\xDF\x93 f\xFCr"},
        {"utf8", "Ma\xC3\x9F \xE2\x80\x9C", "Ma\xDF \x93"},
        {"lead F5", "\xC3\xBC \xF5\x80\x80\x80", "\xC3\xBC \xF5\x80\x80\x80"},
        {"lead FF", "\xC3\xBC \xFF", "\xC3\xBC \xFF"},
        {"lead C0 overlong", "\xC3\xBC \xC0\xBB", "\xC3\xBC \xC0\xBB"},
        {"lead C1 overlong", "\xC3\xBC \xC1\xBF", "\xC3\xBC \xC1\xBF"},
        {"overlong three bytes", "\xC3\xBC \xE0\x80\xBB", "\xC3\xBC \xE0\x80\xBB"},
        {"overlong four bytes", "\xC3\xBC \xF0\x80\x80\xBB", "\xC3\xBC \xF0\x80\x80\xBB"},
        {"surrogate", "\xC3\xBC \xED\xA0\x80", "\xC3\xBC \xED\xA0\x80"},
        {"above U+10FFFF", "\xC3\xBC \xF4\x90\x80\x80", "\xC3\xBC \xF4\x90\x80\x80"},
        {"cut off at the end", "\xC3\xBC \xE2\x82", "\xC3\xBC \xE2\x82"},
        {"lone continuation", "\xC3\xBC \x80", "\xC3\xBC \x80"},
        {"mark before broken bytes", "\xC3\xBC \xFC", "\xC3\xBC \xFC", true},
    };
    for (const Case& c : cases) {
        // The last case shows that a byte order mark does not force UTF-8 when the rest is
        // malformed.
        const std::string mark = c.marked ? "\xEF\xBB\xBF" : "";
        const TTestFile file = Parse(mark + "[Fall: eins]\nAusgabe: " + c.output + "\n");
        ASSERT_EQ(file.Cases.size(), 1u) << c.name;
        EXPECT_EQ(file.Cases[0].Name, "eins") << c.name;
        EXPECT_EQ(file.Cases[0].Expected, std::vector<std::string>{c.read}) << c.name;
    }
    // The largest code point and one that Windows-1252 lacks: well-formed,
    // so the file is UTF-8 and the character is refused.
    EXPECT_NE(ErrorOf("[Fall: a]\nAusgabe: \xF4\x8F\xBF\xBF\n")
                  .find("Zeile 2: Die Datei ist UTF-8, aber dieses Zeichen"),
              std::string::npos);
}

TEST(TestFile, MalformedFilesNameFileLineAndWhatWasExpected) {
    struct Case {
        const char* bytes;
        const char* message;
    };
    const Case cases[] = {
        {"", "Testdatei \u201Ea.test\u201C, Zeile 1: Die Datei enth\u00E4lt keinen Fall; erwartet "
             "wird mindestens eine Zeile \u201E[Fall: Name]\u201C."},
        {"; nur Kommentar\n\n", "Zeile 2: Die Datei enth\u00E4lt keinen Fall"},
        {"Eingabe: 3\n[Fall: a]\nAusgabe: 3\n",
         "Zeile 1: Vor dem ersten Fall erwartet \u201E[Fall: Name]\u201C, "
         "\u201ESchrittgrenze:\u201C "
         "oder \u201EAusgabegrenze:\u201C, gefunden \u201EEingabe\u201C."},
        {"[Fall: a]\nAusgabe 3\n",
         "Zeile 2: erwartet \u201E[Fall: Name]\u201C oder eine Angabe wie \u201EEingabe:\u201C, "
         "\u201EAusgabe:\u201C, \u201EProtokoll:\u201C, \u201EZelle N:\u201C, \u201EAkku:\u201C, "
         "\u201EEnde:\u201C, \u201ESchrittgrenze:\u201C oder \u201EAusgabegrenze:\u201C, gefunden "
         "\u201EAusgabe 3\u201C."},
        {"[Fall: a]\nFarbe: rot\n", "gefunden \u201EFarbe\u201C."},
        {"[Fall: ]\n", "Zeile 1: erwartet \u201E[Fall: Name]\u201C mit einem Namen, gefunden "
                       "\u201E[Fall: ]\u201C."},
        {"[Test: a]\n", "Zeile 1: erwartet \u201E[Fall: Name]\u201C mit einem Namen"},
        {"[Fall: a\n", "Zeile 1: erwartet \u201E[Fall: Name]\u201C mit einem Namen"},
        {"[Fall: a]\nAusgabe: 1\n[Fall: a]\nAusgabe: 1\n",
         "Zeile 3: Den Fall \u201Ea\u201C gibt es schon in Zeile 1; jeder Fall braucht einen "
         "eigenen Namen."},
        {"[Fall: a]\nEingabe: 1 zwei\n",
         "Zeile 2: Eingabe: erwartet ganze Zahlen von -2147483648 bis 2147483647 wie 17 oder -5, "
         "durch Leerzeichen getrennt, gefunden \u201Ezwei\u201C."},
        {"[Fall: a]\nEingabe: $10\n", "gefunden \u201E$10\u201C."},
        {"[Fall: a]\nEingabe: 2147483648\n",
         "Eingabe: erwartet ganze Zahlen von -2147483648 bis 2147483647 wie 17 oder -5, durch "
         "Leerzeichen getrennt, gefunden \u201E2147483648\u201C."},
        {"[Fall: a]\nEingabe: -\n", "gefunden \u201E-\u201C."},
        {"[Fall: a]\nAusgabe: 1\nProtokoll: 1\n",
         "Zeile 3: Ein Fall vergleicht entweder \u201EAusgabe:\u201C oder \u201EProtokoll:\u201C, "
         "nicht beides."},
        {"[Fall: a]\nZelle x: 1\n",
         "Zeile 2: erwartet \u201EZelle N:\u201C mit einer Zellennummer von 0 bis 2147483647, "
         "gefunden \u201EZelle x\u201C."},
        {"[Fall: a]\nZelle -1: 1\n", "Zellennummer von 0 bis 2147483647, gefunden"},
        {"[Fall: a]\nZelle 1: eins\n",
         "Zeile 2: Zelle: erwartet eine ganze Zahl von -2147483648 bis 2147483647, gefunden "
         "\u201Eeins\u201C."},
        {"[Fall: a]\nAkku: -2147483649\n",
         "Zeile 2: Akku: erwartet eine ganze Zahl von -2147483648 bis 2147483647, gefunden "
         "\u201E-2147483649\u201C."},
        {"[Fall: a]\nZelle 1: 1\nZelle 1: 2\n",
         "Zeile 3: Zelle 1 ist in diesem Fall schon angegeben."},
        {"[Fall: a]\nAkku: 1\nAkku: 2\n", "Zeile 3: Der Akku ist in diesem Fall schon angegeben."},
        {"[Fall: a]\nAkku:\n", "Zeile 2: Akku: erwartet eine ganze Zahl von -2147483648 bis "
                               "2147483647, gefunden \u201E\u201C."},
        {"[Fall: a]\nEnde: irgendwie\n",
         "Zeile 2: Ende: erwartet \u201Enormal\u201C, \u201EFehler\u201C oder "
         "\u201ESchrittgrenze\u201C, gefunden \u201Eirgendwie\u201C."},
        {"[Fall: a]\nEnde: normal\nEnde: Fehler\n",
         "Zeile 3: Das Ende ist in diesem Fall schon angegeben."},
        {"[Fall: a]\nSchrittgrenze: 0\n",
         "Zeile 2: Schrittgrenze: erwartet eine ganze Zahl von 1 bis 2147483647, gefunden "
         "\u201E0\u201C."},
        {"[Fall: a]\nSchrittgrenze: 2147483648\n",
         "Zeile 2: Schrittgrenze: erwartet eine ganze Zahl von 1 bis 2147483647, gefunden "
         "\u201E2147483648\u201C."},
        {"Ausgabegrenze: viele\n[Fall: a]\n",
         "Zeile 1: Ausgabegrenze: erwartet eine ganze Zahl von 1 bis 2147483647, gefunden "
         "\u201Eviele\u201C."},
        // A ";" starts a comment even inside a name or a value; where the
        // cut explains what was found, the message says so.
        {"[Fall: a;b]\nAkku: 1\n",
         "Zeile 1: erwartet \u201E[Fall: Name]\u201C mit einem Namen, gefunden \u201E[Fall: "
         "a\u201C; ein \u201E;\u201C beginnt einen Kommentar bis zum Zeilenende."},
        {"[Fall: a]\nAkku: ;1\n",
         "Zeile 2: Akku: erwartet eine ganze Zahl von -2147483648 bis 2147483647, gefunden "
         "\u201E\u201C; ein \u201E;\u201C beginnt einen Kommentar bis zum Zeilenende."},
        {"[Fall: a]\nFarbe: rot ; Kommentar\n", "gefunden \u201EFarbe\u201C."},
        {"[Fall: leer]\nEingabe: 1\n[Fall: b]\nAusgabe: 1\n",
         "Zeile 1: Der Fall \u201Eleer\u201C pr\u00FCft nichts; erwartet wird mindestens eine "
         "Zeile \u201EAusgabe:\u201C, \u201EProtokoll:\u201C, \u201EZelle N:\u201C, "
         "\u201EAkku:\u201C oder \u201EEnde:\u201C."},
        {"[Fall: a]\nAusgabe: 1\n[Fall: zuletzt leer]\n",
         "Zeile 3: Der Fall \u201Ezuletzt leer\u201C pr\u00FCft nichts"},
        {"[Fall: a]\r\nAusgabe: 1\r\nAusgabe: \xF0\x9F\x98\x80\r\n",
         "Zeile 3: Die Datei ist UTF-8, aber dieses Zeichen gibt es in Windows-1252 nicht"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.bytes);
        // Only a fragment is matched, so several cases name just the part that matters; the whole
        // file and message are printed on failure.
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "file: " << c.bytes << "\nmessage: " << message;
        // Whatever the fault, the message opens with the quoted file name and a line.
        EXPECT_TRUE(message.starts_with("Testdatei \u201Ea.test\u201C, Zeile ")) << message;
    }
}

TEST(TestFile, PointsAndVisibilityPerCase) {
    // Points default to 1 and visibility to yes; Sichtbar matches in any letter case for key and
    // value, and 0 points are allowed.
    const TTestFile file = Parse("[Fall: offen]\nAusgabe: 1\n"
                                 "[Fall: verborgen]\nPunkte: 3\nsichtbar: NEIN\nAusgabe: 2\n"
                                 "[Fall: geschenkt]\nPunkte: 0\nSichtbar: ja\nAkku: 0\n");
    ASSERT_EQ(file.Cases.size(), 3u);
    // The first case has neither line, so it shows the defaults.
    EXPECT_EQ(file.Cases[0].Points, 1);
    EXPECT_TRUE(file.Cases[0].Visible);
    EXPECT_EQ(file.Cases[1].Points, 3);
    EXPECT_FALSE(file.Cases[1].Visible);
    EXPECT_EQ(file.Cases[2].Points, 0);
    EXPECT_TRUE(file.Cases[2].Visible);
}

TEST(TestFile, MalformedPointsVisibilityTaskOrSyntaxNameTheLine) {
    struct Case {
        const char* bytes;
        const char* message;
    };
    // Points outside 0 to 1000 or with a comma are refused, and Punkte and Sichtbar alone do not
    // make a case check anything. The task and the set, as Syntax: or [Syntax], each come at most
    // once, before the first case, and an empty Syntax: value is refused.
    const Case cases[] = {
        {"[Fall: a]\nAusgabe: 1\nPunkte: -1\n",
         "Zeile 3: Punkte: erwartet eine ganze Zahl von 0 bis 1000, gefunden \u201E-1\u201C."},
        {"[Fall: a]\nPunkte: 1001\nAusgabe: 1\n", "Zeile 2: Punkte: erwartet"},
        {"[Fall: a]\nPunkte: 1,5\nAusgabe: 1\n", "gefunden \u201E1,5\u201C."},
        {"[Fall: a]\nPunkte: 2\nPunkte: 2\nAusgabe: 1\n",
         "Zeile 3: Die Punkte sind in diesem Fall schon angegeben."},
        {"[Fall: a]\nSichtbar: vielleicht\nAusgabe: 1\n",
         "Zeile 2: Sichtbar: erwartet \u201Eja\u201C oder \u201Enein\u201C, gefunden "
         "\u201Evielleicht\u201C."},
        {"[Fall: a]\nSichtbar: nein\nSichtbar: ja\nAusgabe: 1\n",
         "Zeile 3: Die Sichtbarkeit ist in diesem Fall schon angegeben."},
        {"Punkte: 2\n[Fall: a]\nAusgabe: 1\n", "Zeile 1: Vor dem ersten Fall erwartet"},
        {"[Fall: a]\nPunkte: 2\nSichtbar: nein\n",
         "Zeile 1: Der Fall \u201Ea\u201C pr\u00FCft nichts"},
        {"[Fall: a]\nAusgabe: 1\n[Aufgabe]\nText\n",
         "Zeile 3: Die Aufgabe steht einmal am Anfang der Datei, vor dem ersten Fall."},
        {"[Aufgabe]\n[Aufgabe]\n[Fall: a]\nAusgabe: 1\n", "Zeile 2: Die Aufgabe steht einmal"},
        {"Syntax:\n[Fall: a]\nAusgabe: 1\n",
         "Zeile 1: Syntax: erwartet einmal den Namen einer Syntax-Datei neben der Testdatei, "
         "gefunden \u201E\u201C."},
        {"[Fall: a]\nSyntax: x.ini\nAusgabe: 1\n", "Zeile 2: erwartet"},
        // A set comes once, from a file or written in.
        {"Syntax: x.ini\n[Syntax]\n[Fall: a]\nAusgabe: 1\n",
         "Zeile 2: Der Befehlssatz der Aufgabe steht einmal vor dem ersten Fall: entweder als "
         "\u201ESyntax: DATEI\u201C oder im Abschnitt \u201E[Syntax]\u201C."},
        {"[Syntax]\n[syntax]\n[Fall: a]\nAusgabe: 1\n",
         "Zeile 2: Der Befehlssatz der Aufgabe steht einmal"},
        {"[Fall: a]\nAusgabe: 1\n[Syntax]\nLoad=hole\n",
         "Zeile 3: Der Befehlssatz der Aufgabe steht einmal"},
        // A limit written after the set would be lost in it.
        {"[Syntax]\n[BasicOperators]\nLoad=hole\nSchrittgrenze: 50\n[Fall: a]\nAusgabe: 1\n",
         "Zeile 4: Der Abschnitt \u201E[Syntax]\u201C reicht bis zur Aufgabe oder zum ersten Fall "
         "und enth\u00E4lt Zeilen einer Syntax.ini; erwartet \u201E[Abschnitt]\u201C, "
         "\u201ESchl\u00FCssel=Wert\u201C oder einen Kommentar, gefunden "
         "\u201ESchrittgrenze: 50\u201C."},
    };
    // Matched as a fragment, as in the previous test; the file prefix is not checked again here.
    for (const Case& c : cases) {
        const std::string message = ErrorOf(c.bytes);
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "file: " << c.bytes << "\nmessage: " << message;
    }
}

TEST(TestFile, TaskAndSyntaxBeforeTheFirstCase) {
    // Syntax: names a file beside the test file. The [Aufgabe] text runs to the first case,
    // keeping ';' and leading spaces, treating Eingabe: there as plain text, and keeping inner
    // blank lines while dropping trailing ones.
    const TTestFile file = Parse("Syntax: englisch.ini\n"
                                 "[Aufgabe]\n"
                                 "Schreiben Sie ein Programm; es addiert zwei Zahlen.\n"
                                 "\n"
                                 "  Eingabe: zwei Zahlen\n"
                                 "\n\n"
                                 "[Fall: a]\nAusgabe: 1\n");
    EXPECT_EQ(file.SyntaxFile, "englisch.ini");
    EXPECT_EQ(file.Task,
              (std::vector<std::string>{"Schreiben Sie ein Programm; es addiert zwei Zahlen.", "",
                                        "  Eingabe: zwei Zahlen"}));
    ASSERT_EQ(file.Cases.size(), 1u);
    // Without the section, Task is empty.
    EXPECT_TRUE(Parse("[Fall: a]\nAusgabe: 1\n").Task.empty());
}

// The section holds a Syntax.ini as written, its own sections and comments
// included, up to the task or the first case.
TEST(TestFile, TheSyntaxSectionHoldsASyntaxIniUpToTheNextHeader) {
    struct Case {
        const char* bytes;
        const char* set;
        int line;
        std::vector<std::string> task;
    };
    const Case cases[] = {
        {"; Summe\n[Syntax]\n; Befehle der Klasse 7\n[GeneralSettings]\nStackSize=8\n\n"
         "[BasicOperators]\nLoad = hole ; kein Kommentar\nLabel=:\n[Fall: a]\nAusgabe: 1\n",
         "; Befehle der Klasse 7\n[GeneralSettings]\nStackSize=8\n\n[BasicOperators]\n"
         "Load = hole ; kein Kommentar\nLabel=:\n",
         2,
         {}},
        {"[Syntax]\r\n[BasicOperators]\r\nLoad=hole\r\n[Aufgabe] ; für alle\r\nLaden Sie.\r\n"
         "[Fall: a]\r\nAusgabe: 1\r\n",
         "[BasicOperators]\nLoad=hole\n",
         1,
         {"Laden Sie."}},
        {"[Aufgabe]\nLaden Sie.\n[syntax] \n[ Fall : a ] ; erster Fall\nAusgabe: 1\n",
         "",
         3,
         {"Laden Sie."}},
    };
    for (const Case& c : cases) {
        const TTestFile file = Parse(c.bytes);
        // EmbeddedSyntax is set even for the empty section of the third case, so presence and
        // content are separate.
        ASSERT_TRUE(file.EmbeddedSyntax) << c.bytes;
        EXPECT_EQ(*file.EmbeddedSyntax, c.set) << c.bytes;
        // EmbeddedSyntaxLine is the line of the [Syntax] header itself.
        EXPECT_EQ(file.EmbeddedSyntaxLine, c.line) << c.bytes;
        EXPECT_EQ(file.Task, c.task) << c.bytes;
        ASSERT_EQ(file.Cases.size(), 1u) << c.bytes;
        EXPECT_EQ(file.Cases[0].Expected, std::vector<std::string>{"1"}) << c.bytes;
        // A written-in set leaves SyntaxFile empty.
        EXPECT_TRUE(file.SyntaxFile.empty()) << c.bytes;
    }
    // Without a section EmbeddedSyntax holds nothing, unlike an empty section.
    EXPECT_FALSE(Parse("[Fall: a]\nAusgabe: 1\n").EmbeddedSyntax);
}

} // namespace
} // namespace quarnel
