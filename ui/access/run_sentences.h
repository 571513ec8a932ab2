#pragma once
// The sentences a screen reader hears about a run: one short German sentence
// per event, built from plain values so that their wording is tested apart
// from the window.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace quarnel {

// Why a paused run stands where it stands.
enum class TPauseKind {
    Breakpoint, // before a breakpoint
    Request,    // Anhalten, Bis Cursor ausführen
    Step,       // one Step done
    StepBack,   // Schritt zurück undid a command
};

// "Angehalten vor Zeile 12: add+ 3. Akkumulator 42."
QString PauseSentence(TPauseKind kind, int line, const QString& lineText, std::int32_t accumulator);
// At a slow tempo, the line just executed: "Zeile 12: add+ 3. Akkumulator 42."
QString TempoLineSentence(int line, const QString& lineText, std::int32_t accumulator);
// "Programmende nach 120 Schritten."
QString EndSentence(std::uint64_t steps);
// reason: the console's failure message, "Fehler: Division durch 0. Programm
// angehalten."; the sentence keeps only its reason: "Fehler in Zeile 7:
// Division durch 0."
QString FailureSentence(int line, const QString& failureMessage);
// "Programm abgebrochen nach 12 Schritten."
QString AbortSentence(std::uint64_t steps);
QString PromptSentence();

// What a syntax test left in the error list, read from its messages.
struct TSyntaxFindings {
    std::uint64_t Errors = 0;
    int FirstLine = -1; // the lowest line an error names, -1 when none does
    bool Passed = false;
};
TSyntaxFindings ReadSyntaxFindings(const QStringList& messages);
// "Syntaxtest: 3 Fehler, erster in Zeile 4." / "Syntaxtest: keine Fehler."
QString SyntaxSentence(const TSyntaxFindings& findings);

// "Akkumulator 42, Befehlszeiger 7, Zero falsch, Sign falsch, Zelle 0: 5."
// changedCells: cell index and shown value; moreCells: changed cells left
// out, so a long list does not keep the reader busy.
QString ValueSummary(std::int32_t accumulator, std::int32_t instructionPointer, bool zero,
                     bool sign, const std::vector<std::pair<int, QString>>& changedCells,
                     int moreCells);

} // namespace quarnel
