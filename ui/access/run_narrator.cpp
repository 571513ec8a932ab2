#include "access/run_narrator.h"

#include "access/announcer.h"
#include "access/run_sentences.h"
#include "common/qt_text.h"
#include "console/console.h"
#include "editor/run_marks.h"
#include "run/run_control.h"

#include <QAction>
#include <QListWidget>
#include <QTextBlock>
#include <QTimer>

namespace quarnel {

namespace {

// How far back from the console's end a failure message may stand: it is
// followed only by the end line and two blank lines.
constexpr int kFailureSearchLines = 6;

} // namespace

TRunNarrator::TRunNarrator(TRunControl& run, TConsole* console, QListWidget* errorList,
                           QAction* checkSyntax, const TRunMarks& marks, TAnnouncer& announcer,
                           QObject* parent)
    : QObject(parent), FRun(run), FConsole(console), FErrorList(errorList), FMarks(marks),
      FAnnouncer(announcer) {
    connect(&run, &TRunControl::stateChanged, this, &TRunNarrator::StateChanged);
    connect(&run, &TRunControl::executedCountChanged, this, &TRunNarrator::TellTempoLine);
    connect(console, &TConsole::editableChanged, this, [this] {
        if (!FConsole->isReadOnly()) { // a prompt began; its end makes it read-only
            FAnnouncer.Announce(PromptSentence());
        }
    });
    // The list is cleared and filled anew by every test; it is read once
    // the filling is over.
    auto listChanged = [this] {
        if (!FListCheckQueued) {
            FListCheckQueued = true;
            QTimer::singleShot(0, this, &TRunNarrator::ErrorListFilled);
        }
    };
    connect(errorList->model(), &QAbstractItemModel::rowsInserted, this, listChanged);
    connect(errorList->model(), &QAbstractItemModel::modelReset, this, listChanged);
    // Connected after the action's own handler: the test has run by now.
    connect(checkSyntax, &QAction::triggered, this, [this] { FExplicitTest = true; });
}

void TRunNarrator::StateChanged(TRunState state) {
    const TRunState before = FState;
    FState = state;
    if (Executing(state) && !Executing(before)) {
        FWrittenAtStart = FConsole->Written();
    } else if (IsPaused(state)) {
        // Told once the command has returned and the window shows it.
        QTimer::singleShot(0, this, &TRunNarrator::TellPause);
    } else if (Executing(before) && !Executing(state)) {
        QTimer::singleShot(0, this, [this, written = FWrittenAtStart] { TellEnd(written); });
    }
}

void TRunNarrator::TellPause() {
    if (!IsPaused(FRun.State())) {
        return; // gone on meanwhile
    }
    const TQuarnelInterpreter& machine = FRun.Interpreter();
    TPauseKind kind = TPauseKind::Step;
    switch (machine.PauseCause()) {
    case TPauseCause::StopLine:
        // Bis Cursor ausführen stops the same way before the caret's line.
        kind =
            IsBreakpoint(machine.NextCommandLine()) ? TPauseKind::Breakpoint : TPauseKind::Request;
        break;
    case TPauseCause::Request:
        kind = TPauseKind::Request;
        break;
    case TPauseCause::StepBack:
        kind = TPauseKind::StepBack;
        break;
    case TPauseCause::Step:
    case TPauseCause::None:
        break;
    }
    const std::int32_t line = machine.NextCommandLine();
    FAnnouncer.Announce(PauseSentence(kind, line, LineText(line), machine.GetAccumulator()));
}

void TRunNarrator::TellEnd(std::uint64_t writtenBefore) {
    // A refused syntax test ends nothing and writes nothing to the console;
    // a program's end writes at least its end line.
    if (FConsole->Written() <= writtenBefore || InProgress(FRun.State())) {
        return;
    }
    const TQuarnelInterpreter& machine = FRun.Interpreter();
    switch (machine.GetEndReason()) {
    case TQuarnelInterpreter::TEndReason::Failure:
        FAnnouncer.Announce(FailureSentence(machine.GetCurrentLine(), FailureMessage()));
        break;
    case TQuarnelInterpreter::TEndReason::Abort:
        FAnnouncer.Announce(AbortSentence(machine.GetExecutedCount()));
        break;
    case TQuarnelInterpreter::TEndReason::End:
    case TQuarnelInterpreter::TEndReason::PastLastLine:
        FAnnouncer.Announce(EndSentence(machine.GetExecutedCount()));
        break;
    case TQuarnelInterpreter::TEndReason::None:
        break;
    }
}

void TRunNarrator::TellTempoLine() {
    const int tempo = FRun.Tempo();
    if (FState != TRunState::RunningAtTempo || tempo <= 0 || tempo > kSpokenTempo) {
        return;
    }
    const TQuarnelInterpreter& machine = FRun.Interpreter();
    const std::int32_t line = machine.GetCurrentLine();
    FAnnouncer.Announce(TempoLineSentence(line, LineText(line), machine.GetAccumulator()));
}

void TRunNarrator::ErrorListFilled() {
    FListCheckQueued = false;
    const bool explicitTest = FExplicitTest;
    FExplicitTest = false;
    QStringList messages;
    messages.reserve(FErrorList->count());
    for (int i = 0; i < FErrorList->count(); ++i) {
        messages.append(FErrorList->item(i)->text());
    }
    const TSyntaxFindings findings = ReadSyntaxFindings(messages);
    // A passed test before a run is no news; the run's own end follows.
    if (findings.Errors > 0 || (explicitTest && findings.Passed)) {
        FAnnouncer.Announce(SyntaxSentence(findings));
    }
}

QString TRunNarrator::LineText(std::int32_t line) const {
    const TTextLineList& lines = FRun.Interpreter().GetLines();
    if (line < 0 || line >= lines.Count()) {
        return {};
    }
    return FromCp1252(lines[line]);
}

bool TRunNarrator::IsBreakpoint(std::int32_t runningLine) const {
    for (const int line : FMarks.Breakpoints()) {
        if (FMarks.RunningLine(line) == runningLine) {
            return true;
        }
    }
    return false;
}

QString TRunNarrator::FailureMessage() const {
    static const QString kHead = QStringLiteral("Fehler: ");
    QTextBlock block = FConsole->document()->lastBlock();
    for (int i = 0; i < kFailureSearchLines && block.isValid(); ++i, block = block.previous()) {
        if (block.text().startsWith(kHead)) {
            return block.text();
        }
    }
    return {};
}

} // namespace quarnel
