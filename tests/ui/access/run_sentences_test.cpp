// The sentences a screen reader hears, from the values they are made of.

#include "access/run_sentences.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Each kind brings its own opening words. The command text is trimmed, as the padded "lade 1"
// shows, and the line number is read out as given, starting at 0.
TEST(RunSentences, PauseNamesWhyLineCommandAndAccumulator) {
    struct Case {
        TPauseKind Kind;
        int Line;
        const char* Text;
        std::int32_t Accumulator;
        const char* Expected;
    };
    const Case cases[] = {
        {TPauseKind::Request, 12, "add+ 3", 42, "Angehalten vor Zeile 12: add+ 3. Akkumulator 42."},
        {TPauseKind::Step, 0, "  lade 1   ", -7, "Angehalten vor Zeile 0: lade 1. Akkumulator -7."},
        {TPauseKind::Breakpoint, 3, "print x", 0,
         "Am Haltepunkt angehalten vor Zeile 3: print x. Akkumulator 0."},
        {TPauseKind::StepBack, 1, "stor 0", 5, "Zurück vor Zeile 1: stor 0. Akkumulator 5."},
        // A blank line or one past the text still makes a whole sentence.
        {TPauseKind::Step, 9, "", 1, "Angehalten vor Zeile 9: leer. Akkumulator 1."},
        // The end command brings its own full stop.
        {TPauseKind::Step, 4, "end.", 3, "Angehalten vor Zeile 4: end. Akkumulator 3."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PauseSentence(c.Kind, c.Line, QString::fromUtf8(c.Text), c.Accumulator),
                  QString::fromUtf8(c.Expected));
    }
}

// 1 takes the singular "Schritt"; 120 and 0 take "Schritten". The abort sentence counts the same
// way as the end sentence.
TEST(RunSentences, StepsAreCountedInGerman) {
    EXPECT_EQ(EndSentence(1), QStringLiteral("Programmende nach 1 Schritt."));
    EXPECT_EQ(EndSentence(120), QStringLiteral("Programmende nach 120 Schritten."));
    EXPECT_EQ(AbortSentence(0), QStringLiteral("Programm abgebrochen nach 0 Schritten."));
}

// The reason is kept with its full stop, while "Fehler:" before it and "Programm angehalten."
// after it are dropped. The line comes from the caller, 7 in every case.
TEST(RunSentences, FailureKeepsTheReasonOfTheConsoleMessage) {
    struct Case {
        const char* Message;
        const char* Expected;
    };
    const Case cases[] = {
        {"Fehler: Division durch 0. Programm angehalten.", "Fehler in Zeile 7: Division durch 0."},
        {"Fehler: Die Programmadresse -4 gibt es nicht. Programm angehalten.",
         "Fehler in Zeile 7: Die Programmadresse -4 gibt es nicht."},
        // No message found: the line alone is still worth hearing.
        {"", "Fehler in Zeile 7: Der Befehl ist fehlgeschlagen."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureSentence(7, QString::fromUtf8(c.Message)), QString::fromUtf8(c.Expected));
    }
}

TEST(RunSentences, SyntaxFindingsCountErrorsAndNameTheFirstLine) {
    struct Case {
        QStringList Messages;
        const char* Expected;
    };
    const Case cases[] = {
        {{QStringLiteral("--- keine Syntax-Fehler gefunden ---")}, "Syntaxtest: keine Fehler."},
        {{QStringLiteral("Fehler [Zeile: 9] x fehlt."), QStringLiteral("Fehler [Zeile: 4] y."),
          QStringLiteral("Fehler [Zeile: 6] z.")},
         "Syntaxtest: 3 Fehler, erster in Zeile 4."},
        // Hints are no errors; left-out messages are.
        {{QStringLiteral("Hinweis [Zeile: 1] Label unbenutzt."),
          QStringLiteral("Fehler [Zeile: 2] a."),
          QStringLiteral("--- 5 weitere Meldungen nicht angezeigt ---")},
         "Syntaxtest: 6 Fehler, erster in Zeile 2."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SyntaxSentence(ReadSyntaxFindings(c.Messages)), QString::fromUtf8(c.Expected));
    }
}

// Arguments are accumulator, pointer, the Zero and Sign flags read as "wahr" or "falsch", the
// changed cells with their already formatted text, and the count of further changed cells. With no
// cells and 0 the sentence ends after the flags.
TEST(RunSentences, SummaryListsChangedCellsAndCountsTheRest) {
    EXPECT_EQ(ValueSummary(42, 7, false, true, {}, 0),
              QStringLiteral("Akkumulator 42, Befehlszeiger 7, Zero falsch, Sign wahr."));
    EXPECT_EQ(ValueSummary(-1, 0, true, false,
                           {{0, QStringLiteral("5")}, {3, QStringLiteral("$0000000A")}}, 2),
              QString::fromUtf8("Akkumulator -1, Befehlszeiger 0, Zero wahr, Sign falsch, Zelle 0: "
                                "5, Zelle 3: $0000000A, 2 weitere Zellen geändert."));
}

} // namespace
} // namespace quarnel
