/*
 * Builds each spoken sentence from plain numbers and strings, with helpers for step counts, flags
 * and line texts. ReadSyntaxFindings turns the error list's messages into counts that
 * SyntaxSentence puts into words. Nothing here touches a widget.
 */
#include "access/run_sentences.h"

#include <QRegularExpression>

#include <algorithm>

namespace quarnel {

namespace {

// 1 gives "1 Schritt"; any other count, 0 included, takes the plural, e.g. 120 gives "120
// Schritten".
QString Steps(std::uint64_t steps) {
    return steps == 1 ? QStringLiteral("1 Schritt") : QStringLiteral("%1 Schritten").arg(steps);
}

QString Flag(bool value) {
    return value ? QStringLiteral("wahr") : QStringLiteral("falsch");
}

// A line is read without the blanks around it, and closed with one full
// stop ("end." has its own); an empty one says so, or the reader would
// fall silent mid-sentence.
QString Spoken(const QString& lineText) {
    const QString text = lineText.trimmed();
    if (text.isEmpty()) {
        return QStringLiteral("leer.");
    }
    // E.g. "  add+ 3 " becomes "add+ 3.".
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

} // namespace

QString PauseSentence(TPauseKind kind, int line, const QString& lineText,
                      std::int32_t accumulator) {
    QString head;
    switch (kind) {
    case TPauseKind::Breakpoint:
        head = QStringLiteral("Am Haltepunkt angehalten vor Zeile %1");
        break;
    case TPauseKind::Request:
    case TPauseKind::Step:
        head = QStringLiteral("Angehalten vor Zeile %1");
        break;
    case TPauseKind::StepBack:
        head = QStringLiteral("Zurück vor Zeile %1");
        break;
    }
    return head.arg(line) +
           QStringLiteral(": %1 Akkumulator %2.").arg(Spoken(lineText)).arg(accumulator);
}

QString TempoLineSentence(int line, const QString& lineText, std::int32_t accumulator) {
    return QStringLiteral("Zeile %1: %2 Akkumulator %3.")
        .arg(line)
        .arg(Spoken(lineText))
        .arg(accumulator);
}

QString EndSentence(std::uint64_t steps) {
    return QStringLiteral("Programmende nach %1.").arg(Steps(steps));
}

QString FailureSentence(int line, const QString& failureMessage) {
    // Trimmed first so that blanks around the console line do not stop the head and tail from
    // matching. Traced: "Fehler: Division durch 0. Programm angehalten." loses its head, then its
    // tail, leaving "Division durch 0.".
    QString reason = failureMessage.trimmed();
    // The console's line says "Fehler: <reason> Programm angehalten.";
    // the sentence names the line instead of the stop.
    static const QString kHead = QStringLiteral("Fehler: ");
    static const QString kTail = QStringLiteral(" Programm angehalten.");
    if (reason.startsWith(kHead)) {
        reason.remove(0, kHead.size());
    }
    if (reason.endsWith(kTail)) {
        reason.chop(kTail.size());
    }
    // An empty message, or one that was only head and tail, still yields a reason.
    if (reason.isEmpty()) {
        reason = QStringLiteral("Der Befehl ist fehlgeschlagen.");
    }
    return QStringLiteral("Fehler in Zeile %1: %2").arg(line).arg(reason);
}

QString AbortSentence(std::uint64_t steps) {
    return QStringLiteral("Programm abgebrochen nach %1.").arg(Steps(steps));
}

QString PromptSentence() {
    return QStringLiteral("Eingabe erwartet.");
}

TSyntaxFindings ReadSyntaxFindings(const QStringList& messages) {
    static const QRegularExpression error(QStringLiteral("^Fehler \\[Zeile: (-?\\d+)\\]"));
    static const QRegularExpression omitted(QStringLiteral("^--- (\\d+) weitere Meldung"));
    static const QString passed = QStringLiteral("--- keine Syntax-Fehler gefunden ---");
    TSyntaxFindings findings;
    for (const QString& message : messages) {
        if (const auto match = error.match(message); match.hasMatch()) {
            ++findings.Errors;
            const int line = match.captured(1).toInt();
            findings.FirstLine = findings.FirstLine < 0 ? line : std::min(findings.FirstLine, line);
        } else if (const auto more = omitted.match(message); more.hasMatch()) {
            // Messages left out of the list are errors too: hints never
            // come in such numbers.
            findings.Errors += more.captured(1).toULongLong();
        } else if (message == passed) {
            // Passed is kept apart from the error count; SyntaxSentence looks only at Errors and
            // FirstLine.
            findings.Passed = true;
        }
    }
    return findings;
}

QString SyntaxSentence(const TSyntaxFindings& findings) {
    // Zero errors gives the no-errors sentence whether or not Passed is set. With errors but no
    // line, e.g. 2 and -1, the result is "Syntaxtest: 2 Fehler.".
    if (findings.Errors == 0) {
        return QStringLiteral("Syntaxtest: keine Fehler.");
    }
    QString sentence = QStringLiteral("Syntaxtest: %1 Fehler").arg(findings.Errors);
    if (findings.FirstLine >= 0) {
        sentence += QStringLiteral(", erster in Zeile %1").arg(findings.FirstLine);
    }
    return sentence + QLatin1Char('.');
}

QString ValueSummary(std::int32_t accumulator, std::int32_t instructionPointer, bool zero,
                     bool sign, const std::vector<std::pair<int, QString>>& changedCells,
                     int moreCells) {
    // The four register parts come first, then the listed cells in the given order, then the count
    // of the rest. Cell {0, "5"} and 2 more give "..., Zelle 0: 5, 2 weitere Zellen geändert.".
    QStringList parts = {QStringLiteral("Akkumulator %1").arg(accumulator),
                         QStringLiteral("Befehlszeiger %1").arg(instructionPointer),
                         QStringLiteral("Zero %1").arg(Flag(zero)),
                         QStringLiteral("Sign %1").arg(Flag(sign))};
    for (const auto& [cell, value] : changedCells) {
        parts.append(QStringLiteral("Zelle %1: %2").arg(cell).arg(value));
    }
    if (moreCells > 0) {
        parts.append(QStringLiteral("%1 weitere Zellen geändert").arg(moreCells));
    }
    return parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace quarnel
