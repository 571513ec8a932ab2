#include "run/run_control.h"

#include "common/finally.h"
#include "common/qt_text.h"
#include "console/console.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "number_syntax.h"
#include "quarnel_checker.h"
#include "run_status.h"
#include "values/value_view.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QListWidget>

#include <algorithm>

namespace quarnel {

namespace {

// How often a run lets Qt handle events, and how often it shows its values
// and its console output. The console writes only a window of its newest
// lines into its document and keeps older ones aside, so bringing it up to
// date is cheap enough to go along with the values.
constexpr qint64 kPumpIntervalMs = 5;
constexpr qint64 kViewIntervalMs = 40;
// Even the clock is too dear to read after every line of a fast run.
constexpr int kLinesPerClockCheck = 64;
// While an assistive tool is connected, events are handled far more often.
// A screen reader asks over D-Bus, whose thread posts each request to this
// one and waits for the answer before it asks the next, so reading the value
// list is a chain of thousands of requests: at one per 5 ms that took many
// seconds, though single key presses never noticed the interval.
constexpr qint64 kAssistedPumpIntervalNs = 250'000;
// The error list shows this many checker messages at most, then one line
// saying how many more there were: equal labels alone can make millions.
constexpr std::uint64_t kErrorListLimit = 10000;

// Appends checker messages to the error list.
class TListSink : public TLineSink {
public:
    explicit TListSink(QListWidget* list) : List(list) {}
    void Add(std::string_view text) override { List->addItem(FromCp1252(text)); }

private:
    QListWidget* List;
};

} // namespace

bool (*TRunControl::AssistiveToolActive)() = [] { return QAccessible::isActive(); };

TRunControl::TRunControl(TSyntax& syntax, TRunViews views, QObject* parent)
    : QObject(parent), FSyntax(syntax), FViews(std::move(views)),
      FInterpreter(std::make_unique<TQuarnelInterpreter>(nullptr, syntax)) {
    ConnectInterpreter();
    connect(FViews.Editor, &QsciScintilla::textChanged, this, [this] { ++FTextRevision; });
    connect(FViews.Marks, &TRunMarks::breakpointsChanged, this, &TRunControl::BreakpointsChanged);
}

TRunControl::~TRunControl() {
    // The value list outlives the interpreter and reads its cells on paint.
    if (FViews.Values) {
        FViews.Values->ForgetStack();
    }
}

void TRunControl::ConnectInterpreter() {
    TQuarnelInterpreter& interpreter = *FInterpreter;
    TValueModel* values = FViews.Values;
    interpreter.OnReadInt = [this](TQuarnelInterpreter&, std::int32_t& value) {
        ReadNumber(value);
    };
    interpreter.SetOnStackChange(
        [values](TQuarnelStack& stack, TStackChange change) { values->SetCells(stack, change); });
    interpreter.OnAccumulatorChange = [values](TQuarnelInterpreter&, std::int32_t value) {
        values->SetAccumulator(value);
    };
    interpreter.OnInstructionPointerChange = [values](TQuarnelInterpreter&, std::int32_t value) {
        values->SetInstructionPointer(value);
    };
    interpreter.OnZeroFlagChange = [values](TQuarnelInterpreter&, bool value) {
        values->SetZeroFlag(value);
    };
    interpreter.OnSignFlagChange = [values](TQuarnelInterpreter&, bool value) {
        values->SetSignFlag(value);
    };
    interpreter.OnProgramEnd = [this](TQuarnelInterpreter&) { ProgramEnd(); };
    interpreter.ProcessMessages = [this](TQuarnelInterpreter& machine) {
        FHistory.LineDone(machine);
        Pump();
    };
    interpreter.BeforeCommand = [this](TQuarnelInterpreter& machine, const TCommand& command) {
        FHistory.Record(machine, command, FViews.Console->Written());
    };
}

void TRunControl::Enter(TRunState state) {
    if (FState == TRunState::Closing) {
        return;
    }
    if (FHistory.Empty()) {
        if (state == TRunState::Ended) {
            state = TRunState::Idle;
        } else if (IsPaused(state)) {
            state = TRunState::PausedAtStart;
        }
    }
    FState = state;
    emit stateChanged(state);
}

TRunState TRunControl::RunningState() const {
    if (FReplayInputs) {
        return TRunState::Replaying;
    }
    return FTempo > 0 ? TRunState::RunningAtTempo : TRunState::Running;
}

bool TRunControl::SyntaxTest() {
    FViews.ErrorList->clear();
    if (FTested && FTested->Revision == FTextRevision) {
        // The same text gives the same messages; Step tests on every press,
        // and a long program would make each press slow.
        FViews.ErrorList->addItems(FTested->Messages);
        return FTested->Passed;
    }
    FTested.reset();
    TListSink messages(FViews.ErrorList);
    const bool passed = RunSyntaxTest(FViews.Editor->Lines(), FSyntax, messages, kErrorListLimit);
    QStringList shown;
    shown.reserve(FViews.ErrorList->count());
    for (int i = 0; i < FViews.ErrorList->count(); ++i) {
        shown.append(FViews.ErrorList->item(i)->text());
    }
    FTested = TTestResult{FTextRevision, passed, std::move(shown)};
    return passed;
}

bool TRunControl::CheckSyntax() {
    return SyntaxTest();
}

void TRunControl::Replay(const std::vector<std::string>& inputs, const std::string& title) {
    ResetMachine();
    FViews.Console->Lines().Add(title);
    FReplayInputs.emplace(inputs.begin(), inputs.end());
    FReplayTaken.clear();
    const TFinally stop([this] {
        // A refused syntax test or an error: the numbers must not reach a
        // later run.
        if (!InProgress()) {
            EndReplay();
        }
    });
    RunFromStart(-1);
}

void TRunControl::EndReplay() {
    FReplayInputs.reset();
    FReplayTaken.clear();
}

void TRunControl::ResetMachine() {
    TValueModel& values = *FViews.Values;
    // The value list reads cells from the stack it knows: never from the
    // one about to go.
    values.ForgetStack();
    FHistory.Clear(0);
    FInterpreter = std::make_unique<TQuarnelInterpreter>(nullptr, FSyntax);
    ConnectInterpreter();
    values.SetAccumulator(0);
    values.SetInstructionPointer(0);
    values.SetZeroFlag(false);
    values.SetSignFlag(false);
    const TQuarnelStack& stack = FInterpreter->GetStack();
    if (stack.Count() > 0) {
        values.SetCells(stack, {0, stack.Count() - 1});
    }
}

void TRunControl::Run() {
    EndReplay();
    RunFromStart(-1);
}

void TRunControl::RunToCursor() {
    int line = 0, index = 0;
    FViews.Editor->getCursorPosition(&line, &index);
    if (IsPaused(FState)) {
        RunOn(line);
    } else {
        EndReplay();
        RunFromStart(line);
    }
}

void TRunControl::Continue() {
    RunOn(-1);
}

void TRunControl::RunFromStart(int extraStop) {
    Execute(RunningState(), FState, TRunState::Ended, [this, extraStop] {
        FInterpreter->SetSource(FViews.Editor->Lines());
        FHistory.Clear(0);
        FViews.Marks->StartCopy();
        BeginExecuting();
        RunWithStops(true, FViews.Marks->RunningLine(extraStop));
        SettleRun();
    });
}

void TRunControl::RunOn(int extraStop) {
    // As Step: a refused test leaves the sequence waiting with its copy.
    Execute(RunningState(), TRunState::StepRefused, TRunState::Ended, [this, extraStop] {
        const std::int32_t extra = extraStop >= 0 ? FViews.Marks->RunningLine(extraStop) : -1;
        FViews.Marks->ClearExecuting();
        BeginExecuting();
        PassBlankLines();
        RunWithStops(false, extra);
        SettleRun();
    });
}

// The run goes on from the command the mark shows: the one line a
// continued run passes without a stop must be that command, not a blank
// line or label before it.
void TRunControl::PassBlankLines() {
    const std::int32_t next = FInterpreter->NextCommandLine();
    if (next != FInterpreter->GetInstructionPointer()) {
        FInterpreter->SetInstructionPointer(next);
    }
}

void TRunControl::RunWithStops(bool fromStart, std::int32_t extraStop) {
    FStopsChanged = false;
    FPauseWanted = false;
    FInterpreter->SetStopLines(StopLines(extraStop));
    if (fromStart) {
        FInterpreter->Execute(FViews.Console->Lines());
    } else {
        FInterpreter->Continue(FViews.Console->Lines());
    }
    // Breakpoints set or removed meanwhile paused the run after its line;
    // it goes on with them, unless its next command is one of them.
    while (FStopsChanged && !FPauseWanted && FInterpreter->Paused()) {
        FStopsChanged = false;
        PassBlankLines();
        const std::vector<std::int32_t> stops = StopLines(extraStop);
        if (std::find(stops.begin(), stops.end(), FInterpreter->NextCommandLine()) != stops.end()) {
            break;
        }
        FInterpreter->SetStopLines(stops);
        FInterpreter->Continue(FViews.Console->Lines());
    }
    // Whatever paused the run answered a request made meanwhile.
    FStopsChanged = false;
    FPauseWanted = false;
}

void TRunControl::BreakpointsChanged() {
    if ((FState == TRunState::Running || FState == TRunState::RunningAtTempo ||
         FState == TRunState::ReadingNumber) &&
        !FReplayInputs) {
        FStopsChanged = true;
        FInterpreter->RequestPause();
    }
}

std::vector<std::int32_t> TRunControl::StopLines(std::int32_t extraStop) const {
    std::vector<std::int32_t> lines;
    // A test case runs through its breakpoints, as grading runs it.
    if (!FReplayInputs) {
        for (const int line : FViews.Marks->Breakpoints()) {
            if (const std::int32_t running = FViews.Marks->RunningLine(line); running >= 0) {
                lines.push_back(running);
            }
        }
    }
    if (extraStop >= 0) {
        lines.push_back(extraStop);
    }
    return lines;
}

void TRunControl::SettleRun() {
    if (FInterpreter->Paused()) {
        // A run that took new breakpoints pauses on request before one.
        const std::vector<std::int32_t> stops = FInterpreter->PauseCause() == TPauseCause::StopLine
                                                    ? std::vector<std::int32_t>{}
                                                    : StopLines(-1);
        const bool atStop =
            FInterpreter->PauseCause() == TPauseCause::StopLine ||
            std::find(stops.begin(), stops.end(), FInterpreter->NextCommandLine()) != stops.end();
        Enter(atStop ? TRunState::PausedAtBreakpoint : TRunState::PausedByRequest);
        ShowPaused();
    }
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

void TRunControl::Step() {
    const bool newSequence = !InProgress();
    // Inside a sequence the old copy waits for a Step whose test passes.
    const TRunState refused = newSequence ? FState : TRunState::StepRefused;
    Execute(TRunState::Stepping, refused, TRunState::PausedAfterStep, [this, newSequence] {
        if (newSequence) {
            // Only the first step of a sequence copies the text; later steps
            // go on with that copy.
            EndReplay();
            FInterpreter->SetSource(FViews.Editor->Lines());
            FHistory.Clear(0);
            FViews.Marks->StartCopy();
        }
        BeginExecuting();
        FInterpreter->Step(FViews.Console->Lines());
        FHistory.LineDone(*FInterpreter);
        if (FState == TRunState::Stepping) {
            ShowPaused();
        } else {
            FViews.Values->ShowChanges(); // the end keeps the mark ShowEnd chose
        }
    });
}

void TRunControl::Execute(TRunState executing, TRunState refused, TRunState afterwards,
                          const std::function<void()>& body) {
    const TRunState before = FState;
    Enter(executing);
    bool tested = false;
    const TFinally restore([&] {
        if (!tested) {
            Enter(before); // an error in the test changes nothing
        } else if (Executing(FState)) {
            Enter(afterwards); // the program did not end on its own
        }
        EndExecuting();
    });
    const bool passed = SyntaxTest();
    tested = true;
    if (!passed) {
        Enter(refused);
        return;
    }
    body();
    FlushView();
}

void TRunControl::Abort() {
    if (!RunActionsFor(FState).Abort) {
        return;
    }
    FInterpreter->RequestAbortAfterLine();
    EndTempoWait();
}

void TRunControl::Pause() {
    if (!RunActionsFor(FState).Pause) {
        return;
    }
    FPauseWanted = true;
    FInterpreter->RequestPause();
    EndTempoWait();
}

void TRunControl::ForgetHistory() {
    FHistory.Clear(FInterpreter->GetInstructionPointer());
    Enter(FState); // without the way back
}

void TRunControl::StepBack() {
    // Between commands only; the interpreter still holds the copy the
    // history belongs to until a new run or sequence takes another.
    if (!RunActionsFor(FState).StepBack || FHistory.Empty()) {
        return;
    }
    const TStepRecord record = FHistory.Pop();
    // A replayed case types its numbers again when their reads run again.
    while (FReplayInputs && !FReplayTaken.empty() &&
           FReplayTaken.back().first >= record.OutputMark) {
        FReplayInputs->push_front(FReplayTaken.back().second);
        FReplayTaken.pop_back();
    }
    FViews.Values->BeginChanges();
    FInterpreter->RestoreStep(record);
    FViews.Console->RemoveLinesSince(record.OutputMark);
    Enter(TRunState::PausedAfterStepBack);
    ShowPaused();
    FlushView();
}

void TRunControl::BeginExecuting() {
    FViews.Values->BeginChanges();
    FViews.ShowConsole();
    FViews.Console->setFocus();
    FPumpClock.start();
    FViewClock.start();
    FTempoClock.start();
    FTempoDeadlineNs = 0;
    FTempoShown = FInterpreter->GetExecutedCount();
}

void TRunControl::EndExecuting() {
    if (FState == TRunState::Closing) {
        emit stoppedForClose();
    }
}

void TRunControl::StopForClose() {
    const bool executing = Executing(FState);
    Enter(TRunState::Closing);
    if (executing) {
        FInterpreter->RequestAbortAfterLine();
        EndTempoWait();
        FViews.Console->CancelInput();
    }
}

void TRunControl::ReadNumber(std::int32_t& value) {
    FlushView();
    if (FReplayInputs) {
        // Shown as if typed, so the console reads as it would by hand.
        const std::string typed = FReplayInputs->empty() ? std::string() : FReplayInputs->front();
        if (!FReplayInputs->empty()) {
            FReplayInputs->pop_front();
        }
        FReplayTaken.emplace_back(FViews.Console->Written(), typed);
        FViews.Console->Lines().Add(kNumberPrompt + typed);
        value = ParseNumber(typed).value_or(0);
        return;
    }
    FViews.Console->Lines().Add(kNumberPrompt);
    if (FState == TRunState::Closing) {
        // The window is closing: no one is there to answer.
        FViews.Console->FlushLines();
        value = 0;
        return;
    }
    FViews.Console->setFocus();
    FViews.Marks->MarkExecuting(FInterpreter->GetCurrentLine());
    const TRunState asking = FState;
    if (asking != TRunState::Stepping) {
        Enter(TRunState::ReadingNumber);
    }
    value = FViews.Console->ReadNumber();
    if (FState == TRunState::ReadingNumber) {
        Enter(RunningState());
        FViews.Marks->ClearExecuting();
    }
    FPumpClock.restart();
}

void TRunControl::ProgramEnd() {
    Enter(TRunState::Ended);
    EndReplay();
    TLineSink& console = FViews.Console->Lines();
    console.Add("--- Programmende ---");
    console.Add("");
    console.Add("");
    ShowEnd();
}

void TRunControl::Pump() {
    if (FState == TRunState::RunningAtTempo || (FTempo > 0 && FState == TRunState::Replaying)) {
        ShowTempoStep();
        return;
    }
    if (++FLinesSincePump < kLinesPerClockCheck) {
        return;
    }
    FLinesSincePump = 0;
    const qint64 intervalNs =
        AssistiveToolActive() ? kAssistedPumpIntervalNs : kPumpIntervalMs * 1'000'000;
    if (FPumpClock.nsecsElapsed() < intervalNs) {
        return;
    }
    if (FViewClock.hasExpired(kViewIntervalMs)) {
        FlushView();
        FViewClock.start();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FPumpClock.start();
}

void TRunControl::FlushView() {
    FViews.Values->Flush();
    FViews.Console->FlushLines();
    emit executedCountChanged(FInterpreter->GetExecutedCount());
}

} // namespace quarnel
