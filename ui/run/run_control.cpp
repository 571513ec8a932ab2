#include "run/run_control.h"

#include "common/finally.h"
#include "common/qt_text.h"
#include "common/vector_state.h"
#include "console/console.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "quarnel_checker.h"
#include "run_status.h"
#include "values/value_view.h"

#include <QAccessible>
#include <QListWidget>

#include <algorithm>

namespace quarnel {

namespace {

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
    FDrive.setTimerType(Qt::PreciseTimer);
    connect(&FDrive, &QTimer::timeout, this, &TRunControl::Drive);
    connect(FViews.Editor, &QsciScintilla::textChanged, this, [this] { ++FTextRevision; });
    connect(FViews.Marks, &TRunMarks::breakpointsChanged, this, &TRunControl::BreakpointsChanged);
    connect(FViews.Console, &TConsole::inputEntered, this, &TRunControl::NumberEntered);
}

TRunControl::~TRunControl() {
    // The value list outlives the interpreter and reads its cells on paint.
    if (FViews.Values) {
        FViews.Values->ForgetStack();
    }
}

void TRunControl::ConnectInterpreter() {
    TQuarnelInterpreter& interpreter = *FInterpreter;
    // The value list takes registers and cells when it is shown, not on
    // every change: a run changes the instruction pointer on every line, and
    // a call per change cost a fast run more than its trace lines.
    interpreter.SetCellLog(true);
    interpreter.OnProgramEnd = [this](TQuarnelInterpreter&) { ProgramEnd(); };
    // Recorded by the machine itself: through hooks, every line would cost
    // two calls of a std::function.
    interpreter.SetStepHistory(&FHistory, FViews.Console->WrittenCounter());
}

void TRunControl::TakeValues() {
    TValueModel& values = *FViews.Values;
    TQuarnelInterpreter& interpreter = *FInterpreter;
    values.SetAccumulator(interpreter.GetAccumulator());
    values.SetInstructionPointer(interpreter.GetInstructionPointer());
    // Until the program sets a flag the list keeps the designed "false".
    if (interpreter.FlagsWritten()) {
        values.SetZeroFlag(interpreter.GetZeroFlag());
        values.SetSignFlag(interpreter.GetSignFlag());
    }
    for (const TStackChange change : interpreter.TakeChangedCells()) {
        values.SetCells(interpreter.GetStack(), change);
    }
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
    if (!RunActionsFor(FState).CheckSyntax) {
        return false;
    }
    return SyntaxTest();
}

void TRunControl::Replay(const std::vector<std::string>& inputs, const std::string& title) {
    if (!RunActionsFor(FState).Test) {
        return;
    }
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
    if (!RunActionsFor(FState).Run) {
        return;
    }
    EndReplay();
    RunFromStart(-1);
}

void TRunControl::RunToCursor() {
    if (!RunActionsFor(FState).RunToCursor) {
        return;
    }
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
    if (RunActionsFor(FState).Continue) {
        RunOn(-1);
    }
}

void TRunControl::RunFromStart(int extraStop) {
    if (!SyntaxTest()) {
        return; // a refused run changes nothing
    }
    FInterpreter->SetSource(FViews.Editor->Lines());
    FHistory.Clear(0);
    FViews.Marks->StartCopy();
    FExtraStop = extraStop >= 0 ? FViews.Marks->RunningLine(extraStop) : -1;
    FInterpreter->SetStopLines(StopLines());
    BeginExecuting();
    FInterpreter->Start();
    Enter(RunningState());
    Drive();
}

void TRunControl::RunOn(int extraStop) {
    if (!SyntaxTest()) {
        // As Step: a refused test leaves the sequence waiting with its copy.
        Enter(TRunState::StepRefused);
        return;
    }
    FExtraStop = extraStop >= 0 ? FViews.Marks->RunningLine(extraStop) : -1;
    FViews.Marks->ClearExecuting();
    BeginExecuting();
    PassBlankLines();
    FInterpreter->SetStopLines(StopLines());
    const TRunStatus status = FInterpreter->Resume();
    if (status == TRunStatus::Running) {
        Enter(RunningState());
        Drive();
    } else {
        Settle(status, false); // an abort given during the pause
    }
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

// Between two slices the run may take new stop lines; the line it stands
// on stops it too, unless it has not executed a line since it went on.
void TRunControl::BreakpointsChanged() {
    if (Executing(FState) && FState != TRunState::Stepping) {
        FInterpreter->SetStopLines(StopLines());
    }
}

std::vector<std::int32_t> TRunControl::StopLines() const {
    std::vector<std::int32_t> lines;
    // A test case runs through its breakpoints, as grading runs it.
    if (!FReplayInputs) {
        for (const int line : FViews.Marks->Breakpoints()) {
            if (const std::int32_t running = FViews.Marks->RunningLine(line); running >= 0) {
                lines.push_back(running);
            }
        }
    }
    if (FExtraStop >= 0) {
        lines.push_back(FExtraStop);
    }
    return lines;
}

void TRunControl::Step() {
    if (!RunActionsFor(FState).Step) {
        return;
    }
    const bool newSequence = !InProgress();
    if (!SyntaxTest()) {
        // Inside a sequence the old copy waits for a Step whose test passes.
        if (!newSequence) {
            Enter(TRunState::StepRefused);
        }
        return;
    }
    if (newSequence) {
        // Only the first step of a sequence copies the text; later steps
        // go on with that copy.
        EndReplay();
        FInterpreter->SetSource(FViews.Editor->Lines());
        FHistory.Clear(0);
        FViews.Marks->StartCopy();
    }
    BeginExecuting();
    Enter(TRunState::Stepping);
    ClearUpperVectorState();
    TRunStatus status = FInterpreter->StepSlice(FViews.Console->Lines());
    if (status == TRunStatus::NeedsNumber && FReplayInputs) {
        status = AnswerFromReplay();
    }
    if (status != TRunStatus::NeedsNumber) {
        FHistory.LineDone(*FInterpreter);
    }
    Settle(status, true);
}

void TRunControl::Abort() {
    if (!RunActionsFor(FState).Abort) {
        return;
    }
    if (FState == TRunState::ReadingNumber || FState == TRunState::Stepping || IsPaused(FState)) {
        // A pending prompt is answered first; a paused sequence ends at its
        // next Step or Fortsetzen, without a command.
        FInterpreter->RequestAbortAfterLine();
        return;
    }
    FInterpreter->RequestAbort();
    Settle(FInterpreter->Status(), false);
}

void TRunControl::Pause() {
    if (!RunActionsFor(FState).Pause) {
        return;
    }
    // Between slices at once; during a prompt once the number is in.
    FInterpreter->RequestPause();
    if (FState != TRunState::ReadingNumber) {
        Settle(FInterpreter->Status(), false);
    }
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
    emit paused(FViews.Marks->ExecutingLine(), TPauseReason::StepBack);
    FlushView();
}

void TRunControl::Close() {
    const bool reading = FState == TRunState::ReadingNumber || FState == TRunState::Stepping;
    Enter(TRunState::Closing);
    FDrive.stop();
    if (reading) {
        FViews.Console->EndNumberInput();
    }
    FInterpreter->RequestAbort();
}

void TRunControl::BeginExecuting() {
    FViews.Values->BeginChanges();
    FViews.ShowConsole();
    FViews.Console->setFocus();
    FViewClock.start();
}

void TRunControl::ProgramEnd() {
    EndReplay();
    TLineSink& console = FViews.Console->Lines();
    console.Add("--- Programmende ---");
    console.Add("");
    console.Add("");
    ShowEnd();
    Enter(TRunState::Ended);
}

void TRunControl::FlushView() {
    TakeValues();
    FViews.Values->Flush();
    FViews.Console->FlushLines();
    emit executedCountChanged(FInterpreter->GetExecutedCount());
}

} // namespace quarnel
