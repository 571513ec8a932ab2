// Driving a run from the event loop: the drive timer runs the program in
// slices of a few milliseconds and returns to the event loop between them, so
// the window answers (Abbrechen, Anhalten, typing, a page switch) without a
// loop of its own. A read ends a slice; the console's Enter goes on. At a
// tempo the timer ticks once per command.

#include "run/run_control.h"

#include "common/vector_state.h"
#include "console/console.h"
#include "editor/run_marks.h"
#include "values/value_view.h"

#include <QApplication>

#include <algorithm>

namespace quarnel {

namespace {

// How long a slice runs before the event loop gets its turn, and how often a
// run shows its values and console output. Between slices the console
// writes only a screenful of its newest lines into its document (the next
// look replaces them) and keeps the rest as bytes, so bringing it up to date
// is cheap enough to go along with the values.
constexpr qint64 kSliceNs = 5'000'000;
constexpr qint64 kViewIntervalMs = 40;
// While an assistive tool is connected, slices are far shorter. A screen
// reader asks over D-Bus, whose thread posts each request to this one and
// waits for the answer before it asks the next, so reading the value list
// is a chain of thousands of requests: at one per 5 ms that took many
// seconds, though single key presses never noticed the interval.
constexpr qint64 kAssistedSliceNs = 250'000;
// Lines between two looks at the clock: the clock is too dear to read after
// every line of a fast run, and this many lines take well under a
// millisecond.
constexpr std::uint64_t kLinesPerClockCheck = 2048;
// A modal dialog (Info, a message box) holds the run until it closes; the
// drive looks again this often.
constexpr int kHeldIntervalMs = 50;
// Blank lines and labels a tempo tick may pass on its way to a command: a
// run without commands ends past its last line long before.
constexpr int kMaxLinesPerTick = 1 << 20;

} // namespace

void TRunControl::StartDriving() {
    const int interval = FTempo > 0 ? std::max(1, 1000 / FTempo) : 0;
    if (!FDrive.isActive() || FDrive.interval() != interval) {
        FDrive.start(interval);
    }
}

void TRunControl::Drive() {
    if (FState != TRunState::Running && FState != TRunState::RunningAtTempo &&
        FState != TRunState::Replaying) {
        FDrive.stop();
        return;
    }
    if (QApplication::activeModalWidget()) {
        FDrive.start(kHeldIntervalMs);
        return;
    }
    ClearUpperVectorState();
    if (FTempo > 0) {
        RunOneCommand();
    } else {
        RunForSlice();
    }
}

void TRunControl::RunForSlice() {
    const qint64 sliceNs = AssistiveToolActive() ? kAssistedSliceNs : kSliceNs;
    QElapsedTimer clock;
    clock.start();
    TRunStatus status = TRunStatus::Running;
    do {
        status = FInterpreter->RunSlice(FViews.Console->Lines(), kLinesPerClockCheck);
        if (status == TRunStatus::NeedsNumber && FReplayInputs) {
            status = AnswerFromReplay();
        }
    } while (status == TRunStatus::Running && clock.nsecsElapsed() < sliceNs);
    if (status == TRunStatus::Running && FViewClock.hasExpired(kViewIntervalMs)) {
        FViews.Console->FlushLines(TConsole::kLiveLines);
        FlushView();
        FViewClock.start();
    }
    Settle(status, false);
}

void TRunControl::RunOneCommand() {
    FViews.Values->BeginChanges();
    const std::uint64_t before = FInterpreter->GetExecutedCount();
    TRunStatus status = TRunStatus::Running;
    for (int lines = 0; status == TRunStatus::Running &&
                        FInterpreter->GetExecutedCount() == before && lines < kMaxLinesPerTick;
         ++lines) {
        status = FInterpreter->RunSlice(FViews.Console->Lines(), 1);
    }
    if (status == TRunStatus::NeedsNumber && FReplayInputs) {
        status = AnswerFromReplay();
    }
    if (status == TRunStatus::Running) {
        // Every executed line is shown before the next one runs.
        FlushView();
        ShowPaused();
    }
    Settle(status, false);
}

// Shown as if typed, so the console reads as it would by hand.
TRunStatus TRunControl::AnswerFromReplay() {
    std::string typed;
    if (!FReplayInputs->empty()) {
        typed = FReplayInputs->front();
        FReplayInputs->pop_front();
    }
    FReplayTaken.emplace_back(FViews.Console->Written(), typed);
    return FInterpreter->AnswerRead(typed, FViews.Console->Lines());
}

void TRunControl::Settle(TRunStatus status, bool step) {
    if (status == TRunStatus::Running) {
        StartDriving();
        return;
    }
    // A run that stops at full speed leaves far more new lines than fit on
    // screen. Only a screenful is written, the earlier ones come in as the
    // user scrolls up: so a pause, an abort and the end are shown at once.
    FViews.Console->FlushLines(TConsole::kLiveLines);
    if (status == TRunStatus::NeedsNumber) {
        AskForNumber();
        return;
    }
    FDrive.stop();
    if (status == TRunStatus::Paused) {
        TRunState state = TRunState::PausedByRequest;
        TPauseReason reason = TPauseReason::Request;
        switch (FInterpreter->PauseCause()) {
        case TPauseCause::Step:
            state = TRunState::PausedAfterStep;
            reason = TPauseReason::Step;
            break;
        case TPauseCause::StopLine:
            state = TRunState::PausedAtBreakpoint;
            reason = TPauseReason::Breakpoint;
            break;
        case TPauseCause::StepBack:
            state = TRunState::PausedAfterStepBack;
            reason = TPauseReason::StepBack;
            break;
        case TPauseCause::Request:
        case TPauseCause::None:
            break;
        }
        Enter(state);
        ShowPaused();
        FlushView();
        emit paused(FViews.Marks->ExecutingLine(), reason);
        return;
    }
    if (!HasEnded(status)) {
        return;
    }
    if (step) {
        FViews.Values->ShowChanges(); // the end keeps the mark ShowEnd chose
    }
    FlushView();
    const int line = FViews.Marks->ExecutingLine();
    if (status == TRunStatus::Failed) {
        emit failed(line);
    } else if (status == TRunStatus::Aborted) {
        emit aborted(line);
    } else {
        emit ended(line);
    }
}

void TRunControl::AskForNumber() {
    FDrive.stop();
    FlushView();
    FViews.Console->Lines().Add(kNumberPrompt);
    FViews.Console->setFocus();
    FViews.Marks->MarkExecuting(FInterpreter->GetCurrentLine());
    if (FState != TRunState::Stepping) {
        Enter(TRunState::ReadingNumber);
    }
    FViews.Console->BeginNumberInput();
    emit numberWanted(FViews.Marks->ExecutingLine());
}

void TRunControl::NumberEntered() {
    const bool step = FState == TRunState::Stepping;
    if (!step && FState != TRunState::ReadingNumber) {
        return;
    }
    const std::int32_t value = FViews.Console->EndNumberInput();
    if (!step) {
        FViews.Marks->ClearExecuting();
        Enter(RunningState());
        FViewClock.start();
    }
    const TRunStatus status = FInterpreter->ProvideNumber(value, FViews.Console->Lines());
    if (step) {
        FHistory.LineDone(*FInterpreter);
    }
    Settle(status, step);
}

void TRunControl::ShowPaused() {
    FViews.Marks->MarkExecuting(FInterpreter->NextCommandLine());
    FViews.Values->ShowChanges();
}

// A failure marks the line that failed, an abort the line that would have
// run next; a program that ended as written leaves no mark.
void TRunControl::ShowEnd() {
    TRunMarks& marks = *FViews.Marks;
    const std::int32_t count = FInterpreter->GetLines().Count();
    switch (FInterpreter->GetEndReason()) {
    case TQuarnelInterpreter::TEndReason::Failure:
        marks.MarkExecuting(FInterpreter->GetCurrentLine());
        break;
    case TQuarnelInterpreter::TEndReason::Abort:
        if (const std::int32_t next = FInterpreter->NextCommandLine(); next >= 0 && next < count) {
            marks.MarkExecuting(next);
        } else {
            marks.ClearExecuting();
        }
        break;
    default:
        marks.ClearExecuting();
        break;
    }
}

void TRunControl::SetTempo(int commandsPerSecond) {
    FTempo = std::max(0, commandsPerSecond);
    if (FState == TRunState::Running || FState == TRunState::RunningAtTempo) {
        Enter(RunningState());
    }
    if (FDrive.isActive()) {
        StartDriving(); // the new tempo counts from now
    }
}

} // namespace quarnel
