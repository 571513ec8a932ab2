/*
 * Executes the prepared source lines, parsing each line the first time it runs into a cached
 * TPrepared that holds the command and a preformatted trace head, then dispatching it to one of
 * the Do* operations. The blocking calls (Execute, Continue, Step) and the sliced calls (Start,
 * Resume, RunSlice, StepSlice, AnswerRead, ProvideNumber) share RunOn, RunLoop, StepOnce and
 * AfterLine. AfterLine advances the instruction pointer, feeds the step history and the hook, and
 * decides whether the run ends, pauses or goes on. RunStatus, Pause, EndReason and the two request
 * flags are the state they share. A sliced read leaves NeedsNumber, and the line is finished only
 * through AnswerRead or ProvideNumber. Each operation runs inside Guarded, so a thrown exception
 * ends its line as a failure.
 */
#include "quarnel_interpreter.h"

#include "number_syntax.h"
#include "text1252.h"
#include "trace_line.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <typeinfo>

namespace quarnel {

namespace {

// Keeps the low 32 bits read as a signed value: 2147483647 + 1 = 2147483648 becomes -2147483648.
std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Adds in 64 bits, so INT32_MAX steps to INT32_MIN instead of overflowing; the loops then treat
// that negative pointer as a bad address.
std::int32_t Next(std::int32_t ip) {
    return Wrap(static_cast<std::int64_t>(ip) + 1);
}

// Every failure inside an operation ends it with false. A missing stack cell
// is also told to the student, as the division by zero is.
template <typename Operation> bool Guarded(TLineSink& output, Operation&& operation) {
    // The operation returns false itself for failures it reports, such as division by zero.
    try {
        return operation();
    } catch (const TStackIndexError& e) {
        // Writing the message can throw as well; that second exception is swallowed so the line
        // still ends with false.
        try {
            output.Add(e.what());
        } catch (...) {
        }
        return false;
    } catch (...) {
        // Anything else, including an exception from an event handler or the sink, fails the line
        // without a message.
        return false;
    }
}

} // namespace

// The mnemonic pointers point into `syntax`, so the syntax must outlive the interpreter.
TQuarnelInterpreter::TQuarnelInterpreter(const TTextLineList* source, TSyntax& syntax)
    : TQuarnelSourceWorker(source, syntax),
      Stack(std::make_unique<TQuarnelStack>(syntax.StackSize)) {
    for (int kind = 0; kind < kCommandKindCount; ++kind) {
        Mnemonics[kind] = &syntax.Mnemonic(static_cast<TCommandKind>(kind));
    }
    SetInstructionPointer(0);
    Prepare();
    AbortRequested = false;
}

void TQuarnelInterpreter::Prepare() {
    TQuarnelSourceWorker::Prepare();
    // One empty slot per line: every Prepare drops all parsed commands and trace heads, so each
    // line is parsed again when it next runs.
    Commands.assign(static_cast<std::size_t>(Lines.Count()), std::nullopt);
    StopLines.clear();
    RunStatus = TRunStatus::Idle;
    Pause = TPauseCause::None;
}

void TQuarnelInterpreter::SetSource(const TTextLineList& source) {
    TQuarnelSourceWorker::SetSource(source);
    ExecutedCount = 0;
    SetInstructionPointer(0);
    Prepare();
}

void TQuarnelInterpreter::SetStopLines(const std::vector<std::int32_t>& lines) {
    StopLines.clear();
    for (const std::int32_t line : lines) {
        // Out-of-range lines are skipped before the resize, so a list holding only such lines
        // leaves StopLines empty and runs take the loop without stop tests. With 10 lines, {3, 12}
        // gives ten flags with only index 3 set.
        if (line >= 0 && line < Lines.Count()) {
            StopLines.resize(static_cast<std::size_t>(Lines.Count()), 0);
            StopLines[static_cast<std::size_t>(line)] = 1;
        }
    }
}

std::int32_t TQuarnelInterpreter::NextCommandLine() const {
    std::int32_t line = InstructionPointer;
    while (line >= 0 && line < Lines.Count() && IsBlank(Lines[line])) {
        ++line;
    }
    return line;
}

void TQuarnelInterpreter::SetOnStackChange(TQuarnelStack::TChangeEvent handler) {
    Stack->OnChange = std::move(handler);
}

const TQuarnelStack::TChangeEvent& TQuarnelInterpreter::GetOnStackChange() const {
    return Stack->OnChange;
}

void TQuarnelInterpreter::FireProgramEnd() {
    if (OnProgramEnd) {
        OnProgramEnd(*this);
    }
}

// Being constexpr, this switch folds away wherever Trace is inlined with a known kind. ReadInt,
// Print and End produce no trace line.
constexpr TQuarnelInterpreter::TTraceShape TQuarnelInterpreter::ShapeOf(TCommandKind kind) {
    switch (kind) {
    case ckLoad:
    case ckData:
    case ckAdd:
    case ckSubstract:
    case ckMultiply:
    case ckDevide:
        return TTraceShape::ArgAc;
    case ckStore:
    case ckJmp:
    case ckJz:
    case ckJns:
    case ckGoSub:
        return TTraceShape::Arg;
    case ckPush:
    case ckPop:
        return TTraceShape::Ac;
    case ckWriteInt:
        return TTraceShape::Cell;
    case ckRet:
        return TTraceShape::Bare;
    case ckReadInt:
    case ckPrint:
    case ckEnd:
        break;
    }
    return TTraceShape::None;
}

constexpr std::string_view kAcHead = "\t<AC> = ";
constexpr std::string_view kCellHead = "\t<Stack[";
constexpr std::string_view kCellTail = "]> = ";
// Besides the mnemonic: three numbers, the separators and the cell's text.
constexpr std::size_t kLongestTraceHead = 3 * kIntChars + 3 + kCellHead.size() + kCellTail.size();

void TQuarnelInterpreter::TraceStart(TLine& line, std::int32_t ip, TCommandKind kind,
                                     std::int32_t n) const {
    const TTraceShape shape = ShapeOf(kind);
    line.Int(ip).Str(": ").Str(Mnemonic(kind));
    if (shape == TTraceShape::Arg || shape == TTraceShape::ArgAc || shape == TTraceShape::Cell) {
        line.Str(" ").Int(n);
    }
    if (shape == TTraceShape::Ac || shape == TTraceShape::ArgAc) {
        line.Str(kAcHead);
    } else if (shape == TTraceShape::Cell) {
        line.Str(kCellHead).Int(n).Str(kCellTail);
    }
}

// Inlined into each command, where the shape is known.
[[gnu::always_inline]] inline void TQuarnelInterpreter::Trace(TLineSink& output, TCommandKind kind,
                                                              std::int32_t n,
                                                              std::int32_t value) const {
    const TTraceShape shape = ShapeOf(kind);
    const bool hasValue =
        shape == TTraceShape::Ac || shape == TTraceShape::ArgAc || shape == TTraceShape::Cell;
    // The cached head exists only while BeginCommand has set it for this line. A Bare command
    // (ret) ignores it and formats from the current pointer.
    if (TraceHead && shape != TTraceShape::Bare) {
        if (!hasValue) {
            output.Add(*TraceHead);
            return;
        }
        // The cached head already holds everything up to the value, so room for one number is
        // enough.
        TLine line(TraceHead->size() + kIntChars);
        line.Str(*TraceHead).Int(value);
        output.Add(line.View());
        return;
    }
    // This is the path outside a run's cached head, for example a Do* called from a subclass. For
    // ret the pointer has already moved, so its line names the line it returns to.
    TLine line(kLongestTraceHead + Mnemonic(kind).size() + kIntChars);
    TraceStart(line, InstructionPointer, kind, n);
    if (hasValue) {
        line.Int(value);
    }
    output.Add(line.View());
}

const TQuarnelInterpreter::TPrepared& TQuarnelInterpreter::ParseAt(std::int32_t index) {
    std::string op, arg;
    SplitLine(index, op, arg);
    // A line that yields no command keeps nullopt. The loops then pass over it as a no-op that is
    // not counted.
    TPrepared prepared{Syntax->ParseCommand(op, arg), {}};
    const std::optional<TCommand>& command = prepared.Command;
    const TTraceShape shape = command ? ShapeOf(command->Kind) : TTraceShape::None;
    if (shape != TTraceShape::None && shape != TTraceShape::Bare) {
        TLine head(kLongestTraceHead + Mnemonic(command->Kind).size());
        TraceStart(head, index, command->Kind, command->Value);
        prepared.TraceHead = head.View();
    }
    // The cache slot is filled in place, and the vector never grows here. The returned reference
    // therefore stays valid until Prepare reassigns Commands.
    return Commands[static_cast<std::size_t>(index)].emplace(std::move(prepared));
}

// Ret can leave the instruction pointer below 0; no line has such an index.
bool TQuarnelInterpreter::FailBadAddress(TLineSink& output) {
    // Always false. It runs inside Guarded so a sink that throws cannot escape. A ret that pops -3
    // leaves the pointer at -2 after the increment.
    return Guarded(output, [&] {
        constexpr std::string_view head = "Fehler: Die Programmadresse ";
        constexpr std::string_view tail = " gibt es nicht. Programm angehalten.";
        TLine line(head.size() + kIntChars + tail.size());
        line.Str(head).Int(InstructionPointer).Str(tail);
        output.Add(line.View());
        return false;
    });
}

// With Direct, the qualified TSelf:: calls bypass the vtable and can be inlined. RunOn chooses
// this only when the object is exactly this class, so no override is skipped. End returns true
// because both loops deal with it before getting here.
template <bool Direct>
bool TQuarnelInterpreter::RunCommand(const TCommand& command, TLineSink& output) {
    using TSelf = TQuarnelInterpreter;
    const std::int32_t n = command.Value;
    switch (command.Kind) {
    case ckReadInt:
        return Direct ? TSelf::DoReadInt(output, n) : DoReadInt(output, n);
    case ckWriteInt:
        return Direct ? TSelf::DoWriteInt(output, n) : DoWriteInt(output, n);
    case ckLoad:
        return Direct ? TSelf::DoLoad(output, n) : DoLoad(output, n);
    case ckStore:
        return Direct ? TSelf::DoStore(output, n) : DoStore(output, n);
    case ckAdd:
        return Direct ? TSelf::DoAdd(output, n) : DoAdd(output, n);
    case ckSubstract:
        return Direct ? TSelf::DoSubstract(output, n) : DoSubstract(output, n);
    case ckMultiply:
        return Direct ? TSelf::DoMultiply(output, n) : DoMultiply(output, n);
    case ckDevide:
        return Direct ? TSelf::DoDevide(output, n) : DoDevide(output, n);
    case ckJmp:
        return Direct ? TSelf::DoJmp(output, n) : DoJmp(output, n);
    case ckJz:
        return Direct ? TSelf::DoJz(output, n) : DoJz(output, n);
    case ckJns:
        return Direct ? TSelf::DoJns(output, n) : DoJns(output, n);
    case ckPrint:
        return Direct ? TSelf::DoPrint(output, command.Text) : DoPrint(output, command.Text);
    case ckData:
        return Direct ? TSelf::DoData(output, n) : DoData(output, n);
    case ckPush:
        return Direct ? TSelf::DoPush(output) : DoPush(output);
    case ckPop:
        return Direct ? TSelf::DoPop(output) : DoPop(output);
    case ckGoSub:
        return Direct ? TSelf::DoGoSub(output, n) : DoGoSub(output, n);
    case ckRet:
        return Direct ? TSelf::DoRet(output) : DoRet(output);
    case ckEnd:
        return true;
    }
    // Reached only for a kind value outside the listed enumerators.
    return true;
}

// In WebAssembly a virtual call goes through a checked table and cost a
// fifth of a traced run; natively the loop with the operations called
// directly measured slower than the vtable.
#ifdef __EMSCRIPTEN__
constexpr bool kDirectCalls = true;
#else
constexpr bool kDirectCalls = false;
#endif

// A blocking run has no budget: a run of 2^64 lines outlasts its user.
constexpr std::uint64_t kNoBudget = UINT64_MAX;

// The end reason starts as PastLastLine. With stopBeforeFirst false, the line under the pointer
// runs even if it is a stop line.
void TQuarnelInterpreter::BeginRun(bool stopBeforeFirst) {
    EndReason = TEndReason::PastLastLine;
    RunStatus = TRunStatus::Running;
    Pause = TPauseCause::None;
    MayStop = stopBeforeFirst;
}

void TQuarnelInterpreter::EndRun(TEndReason reason, bool clearRequests) {
    EndReason = reason;
    // Only Failure and Abort map to their own statuses; End and PastLastLine both become Ended.
    RunStatus = reason == TEndReason::Failure ? TRunStatus::Failed
                : reason == TEndReason::Abort ? TRunStatus::Aborted
                                              : TRunStatus::Ended;
    Pause = TPauseCause::None;
    // Steps pass false: a step clears only the abort it carries out itself and leaves a pause
    // request for the next run.
    if (clearRequests) {
        AbortRequested = false;
        PauseRequested = false;
    }
    // OnProgramEnd fires last, so its handler sees the final status and end reason.
    FireProgramEnd();
}

void TQuarnelInterpreter::EnterPause(TPauseCause cause) {
    EndReason = TEndReason::None;
    PauseRequested = false; // whatever paused the run answered it
    RunStatus = TRunStatus::Paused;
    Pause = cause;
}

// Returns false only for a failure. An abort, or a pause at a stop line or on request, still
// returns true.
bool TQuarnelInterpreter::Execute(TLineSink& output) {
    ExecutedCount = 0;
    SetInstructionPointer(0);
    BeginRun(true);
    SuspendReads = false;
    RunOn(output, kNoBudget);
    return RunStatus != TRunStatus::Failed;
}

bool TQuarnelInterpreter::Continue(TLineSink& output) {
    if (AbortRequested) {
        // Aborted while paused: as a Step would, end without a command.
        EndRun(TEndReason::Abort);
        return true;
    }
    BeginRun(false);
    SuspendReads = false;
    RunOn(output, kNoBudget);
    return RunStatus != TRunStatus::Failed;
}

// Sets up the run only; RunSlice executes the lines.
void TQuarnelInterpreter::Start() {
    ExecutedCount = 0;
    SetInstructionPointer(0);
    BeginRun(true);
}

TRunStatus TQuarnelInterpreter::Resume() {
    // Any state but Paused is returned unchanged, with nothing done.
    if (RunStatus != TRunStatus::Paused) {
        return RunStatus;
    }
    if (AbortRequested) {
        EndRun(TEndReason::Abort);
    } else {
        BeginRun(false);
    }
    return RunStatus;
}

TRunStatus TQuarnelInterpreter::RunSlice(TLineSink& output, std::uint64_t budget) {
    // Only a running machine executes. Reads are suspended so the slice hands back NeedsNumber
    // instead of calling OnReadInt.
    if (RunStatus == TRunStatus::Running) {
        SuspendReads = true;
        RunOn(output, budget);
    }
    return RunStatus;
}

// Marks the time a line may be half done, when a request from a hook must
// wait for the line's end.
class TQuarnelInterpreter::TExecuting {
public:
    // The outer value is saved so that a step or slice started from a hook inside another restores
    // the flag when it returns.
    explicit TExecuting(TQuarnelInterpreter& machine) : Machine(machine), Outer(machine.Executing) {
        machine.Executing = true;
    }
    ~TExecuting() {
        Machine.Executing = Outer;
        // Only the outermost scope clears TraceHead, which points into Commands and would dangle
        // once Prepare replaced them.
        if (!Outer) {
            Machine.TraceHead = nullptr;
        }
    }
    TExecuting(const TExecuting&) = delete;
    TExecuting& operator=(const TExecuting&) = delete;

private:
    TQuarnelInterpreter& Machine;
    bool Outer;
};

void TQuarnelInterpreter::RunOn(TLineSink& output, std::uint64_t budget) {
    const TExecuting executing(*this);
    // A run without breakpoints takes a loop that does not test for them.
    const bool direct = kDirectCalls && typeid(*this) == typeid(TQuarnelInterpreter);
    if (StopLines.empty()) {
        direct ? RunLoop<false, true>(output, budget) : RunLoop<false, false>(output, budget);
    } else {
        direct ? RunLoop<true, true>(output, budget) : RunLoop<true, false>(output, budget);
    }
}

[[gnu::always_inline]] inline bool TQuarnelInterpreter::AfterLine(bool isEnd, bool result) {
    SetInstructionPointer(Next(InstructionPointer));
    if (History) {
        History->LineDone(*this);
    }
    if (ProcessMessages) {
        ProcessMessages(*this);
    }
    if (isEnd) {
        EndRun(TEndReason::End);
    } else if (!result) {
        EndRun(TEndReason::Failure);
    } else if (Lines.Count() <= InstructionPointer) {
        EndRun(TEndReason::PastLastLine);
    } else if (AbortRequested) {
        EndRun(TEndReason::Abort);
    } else if (PauseRequested) {
        PauseRequested = false;
        EnterPause(TPauseCause::Request);
    } else {
        return false;
    }
    return true;
}

// In a sliced run or step a read ends the slice here, before anything is
// written: true then.
[[gnu::always_inline]] inline bool TQuarnelInterpreter::BeginCommand(const TPrepared& prepared,
                                                                     bool inStep) {
    // The history and the hook see every command, a suspended read included, and the count
    // includes it too. The pointer stays on the read's line until FinishRead.
    const TCommand& command = *prepared.Command;
    if (History) {
        History->Record(*this, command, *OutputLines);
    }
    if (BeforeCommand) {
        BeforeCommand(*this, command);
    }
    ++ExecutedCount;
    if (SuspendReads && command.Kind == ckReadInt) {
        ReadCell = command.Value;
        ReadInStep = inStep;
        RunStatus = TRunStatus::NeedsNumber;
        Pause = TPauseCause::None;
        return true;
    }
    // An empty head means none, so Trace formats the whole line itself.
    TraceHead = prepared.TraceHead.empty() ? nullptr : &prepared.TraceHead;
    return false;
}

template <bool HasStops, bool Direct>
void TQuarnelInterpreter::RunLoop(TLineSink& output, std::uint64_t budget) {
    // Tested once up front; afterwards AfterLine ends the run whenever the pointer passes the last
    // line. Together with the negative test below, this keeps stops[] and PreparedAt within range.
    if (Lines.Count() <= InstructionPointer) {
        EndRun(TEndReason::PastLastLine);
        return;
    }
    const std::uint8_t* const stops = StopLines.data();
    for (; budget > 0; --budget) {
        if (InstructionPointer < 0) {
            FailBadAddress(output);
            EndRun(TEndReason::Failure);
            return;
        }
        if constexpr (HasStops) {
            if (MayStop && stops[InstructionPointer]) {
                EnterPause(TPauseCause::StopLine);
                return;
            }
        }
        MayStop = true;
        CurrentLine = InstructionPointer;
        const TPrepared& prepared = PreparedAt(InstructionPointer);
        const std::optional<TCommand>& command = prepared.Command;
        // An End line skips BeginCommand, so it is not counted. It still goes through AfterLine,
        // which moves the pointer past it.
        const bool isEnd = command && command->Kind == ckEnd;
        bool result = true;
        if (command && !isEnd) {
            if (BeginCommand(prepared, false)) {
                return;
            }
            result = RunCommand<Direct>(*command, output);
        }
        if (AfterLine(isEnd, result)) {
            return;
        }
    }
}

// Blocking: a read calls OnReadInt directly.
bool TQuarnelInterpreter::Step(TLineSink& output) {
    SuspendReads = false;
    return StepOnce(output);
}

TRunStatus TQuarnelInterpreter::StepSlice(TLineSink& output) {
    // From NeedsNumber or any ended state, nothing runs and the status comes back unchanged.
    if (RunStatus == TRunStatus::Idle || RunStatus == TRunStatus::Running ||
        RunStatus == TRunStatus::Paused) {
        SuspendReads = true;
        StepOnce(output);
    }
    return RunStatus;
}

bool TQuarnelInterpreter::StepOnce(TLineSink& output) {
    const TExecuting executing(*this);
    // Blank lines are passed one at a time, and each move fires the pointer event.
    while (InstructionPointer >= 0 && Lines.Count() > InstructionPointer &&
           IsBlank(Lines[InstructionPointer])) {
        SetInstructionPointer(Next(InstructionPointer));
    }
    // A step clears only the abort it carries out; a pause request waits
    // for the next run.
    if (InstructionPointer < 0) {
        AbortRequested = false;
        FailBadAddress(output);
        EndRun(TEndReason::Failure, false);
        return false;
    }
    // Running past the last line and a pending abort both end the step sequence without a command
    // and return false.
    if (InstructionPointer >= Lines.Count() || AbortRequested) {
        AbortRequested = false;
        EndRun(InstructionPointer >= Lines.Count() ? TEndReason::PastLastLine : TEndReason::Abort,
               false);
        return false;
    }
    const TPrepared& prepared = PreparedAt(InstructionPointer);
    const std::optional<TCommand>& command = prepared.Command;
    // End is not counted and, unlike in a run, the pointer is not advanced.
    if (command && command->Kind == ckEnd) {
        // A step sequence ended by End leaves the pointer on the End line.
        EndRun(TEndReason::End, false);
        return true;
    }
    CurrentLine = InstructionPointer;
    bool result = true;
    // A line with no command still goes through EndStep, so the pointer moves past it and the step
    // pauses.
    if (command) {
        if (BeginCommand(prepared, true)) {
            return true;
        }
        result = RunCommand<false>(*command, output);
    }
    EndStep(result);
    return result;
}

// A successful step pauses without EndRun, so OnProgramEnd does not fire.
void TQuarnelInterpreter::EndStep(bool result) {
    SetInstructionPointer(Next(InstructionPointer));
    if (result) {
        EndReason = TEndReason::None;
        RunStatus = TRunStatus::Paused;
        Pause = TPauseCause::Step;
    } else {
        EndRun(TEndReason::Failure, false);
    }
}

// The machine ends Paused with StepBack whatever its status was, even after the run ended.
void TQuarnelInterpreter::RestoreStep(const TStepRecord& record) {
    using TEffect = TStepRecord::TStackEffect;
    switch (record.Effect) {
    case TEffect::Set:
        Stack->SetItem(record.Cell, record.Value);
        break;
    case TEffect::Push:
        // Pop moves the cells back; the last one takes again what the push
        // pushed out.
        Stack->Pop();
        Stack->SetItem(Stack->Count() - 1, record.Value);
        break;
    case TEffect::Pop:
        // The pop left the last cell doubled; pushing the taken top back
        // pushes out exactly that copy.
        Stack->Push(record.Value);
        break;
    case TEffect::None:
        break;
    }
    // Only what differs is set again: its event tells the window what the
    // step back changed.
    if (Accumulator != record.Accumulator) {
        // Each setter fires its event, which is why unchanged values are left alone.
        SetAccumulator(record.Accumulator);
    }
    if (ZeroFlag != record.ZeroFlag) {
        SetZeroFlag(record.ZeroFlag);
    }
    if (SignFlag != record.SignFlag) {
        SetSignFlag(record.SignFlag);
    }
    SetInstructionPointer(record.InstructionPointer);
    // CurrentLine shows the line the next step would run, past blank lines.
    CurrentLine = NextCommandLine();
    // Saturates at 0, so a restore with nothing counted does not wrap.
    ExecutedCount = ExecutedCount > 0 ? ExecutedCount - 1 : 0;
    RunStatus = TRunStatus::Paused;
    Pause = TPauseCause::StepBack;
}

TRunStatus TQuarnelInterpreter::AnswerRead(std::string_view typed, TLineSink& output) {
    if (RunStatus != TRunStatus::NeedsNumber) {
        return RunStatus;
    }
    // Typing "  12 " writes the prompt followed by "12" and stores 12; a text that is not a number
    // stores 0.
    const std::string_view text = TrimView(typed);
    const bool written = Guarded(output, [&] {
        const std::string_view prompt = kNumberPrompt;
        TLine line(prompt.size() + text.size());
        line.Str(prompt).Str(text);
        output.Add(line.View());
        return true;
    });
    if (!written) {
        // The output refused the line: a read whose prompt cannot be shown
        // fails like any command whose output fails.
        return FinishRead(false);
    }
    return ProvideNumber(ParseNumber(text).value_or(0), output);
}

TRunStatus TQuarnelInterpreter::ProvideNumber(std::int32_t value, TLineSink& output) {
    if (RunStatus != TRunStatus::NeedsNumber) {
        return RunStatus;
    }
    // A stack that throws TStackIndexError for the pending cell has its message written and fails
    // the line.
    return FinishRead(Guarded(output, [&] {
        Stack->SetItem(ReadCell, value);
        return true;
    }));
}

TRunStatus TQuarnelInterpreter::FinishRead(bool result) {
    const TExecuting executing(*this);
    // Running again before AfterLine, so its end, abort and pause tests apply as if the line had
    // run in a slice. A read from a step pauses through EndStep instead.
    RunStatus = TRunStatus::Running;
    if (!ReadInStep) {
        AfterLine(false, result);
        return RunStatus;
    }
    EndStep(result);
    return RunStatus;
}

// Inside a slice or step, the request waits for the line's end. For a read belonging to a step
// nothing is needed, since the step pauses after the read anyway.
void TQuarnelInterpreter::RequestPause() {
    if (Executing) {
        PauseRequested = true;
    } else if (RunStatus == TRunStatus::Running) {
        EnterPause(TPauseCause::Request);
    } else if (RunStatus == TRunStatus::NeedsNumber && !ReadInStep) {
        PauseRequested = true;
    }
}

// Between slices the run ends at once. Idle or ended machines are left as they are.
void TQuarnelInterpreter::RequestAbort() {
    if (Executing) {
        AbortRequested = true;
    } else if (RunStatus == TRunStatus::Running || RunStatus == TRunStatus::Paused ||
               RunStatus == TRunStatus::NeedsNumber) {
        EndRun(TEndReason::Abort);
    }
}

// A history is kept only together with a counter, because recording reads *outputLines.
void TQuarnelInterpreter::SetStepHistory(TStepHistory* history, const std::uint64_t* outputLines) {
    History = outputLines ? history : nullptr;
    OutputLines = outputLines;
}

// The stack is detached before the log is destroyed, so it never holds a dangling pointer.
// Enabling twice keeps the existing log; disabling drops ranges not yet taken.
void TQuarnelInterpreter::SetCellLog(bool enabled) {
    if (!enabled) {
        Stack->SetLog(nullptr);
        CellLog.reset();
    } else if (!CellLog) {
        CellLog = std::make_unique<TCellLog>();
        Stack->SetLog(CellLog.get());
    }
}

std::vector<TStackChange> TQuarnelInterpreter::TakeChangedCells() {
    return CellLog ? CellLog->Take() : std::vector<TStackChange>();
}

// Without a handler, the runtime_error fails the line through Guarded with no message written.
bool TQuarnelInterpreter::DoReadInt(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        if (!OnReadInt) {
            throw std::runtime_error("Lesen nicht m\xF6glich, da OnReadInt undefiniert ist.");
        }
        std::int32_t value = 0; // a handler that fills in nothing stores 0
        OnReadInt(*this, value);
        Stack->SetItem(n, value);
        return true;
    });
}

// A cell the stack refuses with TStackIndexError has that message written, and the line fails.
bool TQuarnelInterpreter::DoWriteInt(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        Trace(output, ckWriteInt, n, Stack->GetItem(n));
        return true;
    });
}

bool TQuarnelInterpreter::DoLoad(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        SetAccumulator(Stack->GetItem(n));
        Trace(output, ckLoad, n, Accumulator);
        return true;
    });
}

bool TQuarnelInterpreter::DoStore(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        // The 0 passed to Trace is unused: the Arg shape has no value.
        Stack->SetItem(n, Accumulator);
        Trace(output, ckStore, n, 0);
        return true;
    });
}

// One copy per kind: the kind's switch folds away in each.
template <TCommandKind kind>
bool TQuarnelInterpreter::Arithmetic(TLineSink& output, std::int32_t n) {
    // Operands are widened to 64 bits, so the sums and products are exact before Wrap. For
    // example, 65536 * 65536 = 4294967296 wraps to 0 and sets the zero flag. Subtraction is
    // accumulator minus cell. Division truncates toward zero, so -7 / 2 gives -3. Only arithmetic
    // sets the flags, and it does so after its trace line.
    return Guarded(output, [&] {
        const std::int64_t cell = Stack->GetItem(n);
        const std::int64_t ac = Accumulator;
        std::int32_t value = 0;
        switch (kind) {
        case ckAdd:
            value = Wrap(cell + ac);
            break;
        case ckSubstract:
            value = Wrap(ac - cell);
            break;
        case ckMultiply:
            value = Wrap(cell * ac);
            break;
        case ckDevide:
            if (cell == 0) {
                output.Add("Fehler: Division durch 0. Programm angehalten.");
                return false;
            }
            // INT32_MIN / -1 would be 2147483648; the line fails without a message.
            if (ac == INT32_MIN && cell == -1) {
                return false; // the quotient does not fit
            }
            value = static_cast<std::int32_t>(ac / cell); // truncates toward zero
            break;
        default:
            return false;
        }
        SetAccumulator(value);
        Trace(output, kind, n, Accumulator);
        SetZeroFlag(Accumulator == 0);
        SetSignFlag(Accumulator < 0);
        return true;
    });
}

bool TQuarnelInterpreter::DoAdd(TLineSink& output, std::int32_t n) {
    return Arithmetic<ckAdd>(output, n);
}

bool TQuarnelInterpreter::DoSubstract(TLineSink& output, std::int32_t n) {
    return Arithmetic<ckSubstract>(output, n);
}

bool TQuarnelInterpreter::DoMultiply(TLineSink& output, std::int32_t n) {
    return Arithmetic<ckMultiply>(output, n);
}

bool TQuarnelInterpreter::DoDevide(TLineSink& output, std::int32_t n) {
    return Arithmetic<ckDevide>(output, n);
}

bool TQuarnelInterpreter::JumpIf(TLineSink& output, std::int32_t n, TCommandKind kind,
                                 bool condition) {
    // A jump that is not taken writes no trace line.
    return Guarded(output, [&] {
        if (condition) {
            Trace(output, kind, n, 0);
            // The increment after every command brings it to n.
            SetInstructionPointer(n - 1);
        }
        return true;
    });
}

bool TQuarnelInterpreter::DoJmp(TLineSink& output, std::int32_t n) {
    return JumpIf(output, n, ckJmp, true);
}

bool TQuarnelInterpreter::DoJz(TLineSink& output, std::int32_t n) {
    // Uses the zero flag of the last arithmetic command; before any, the flags are false.
    return JumpIf(output, n, ckJz, ZeroFlag);
}

bool TQuarnelInterpreter::DoJns(TLineSink& output, std::int32_t n) {
    // Jumps while the sign flag is clear, that is when the last arithmetic result was 0 or more.
    return JumpIf(output, n, ckJns, !SignFlag);
}

bool TQuarnelInterpreter::DoPrint(TLineSink& output, const std::string& text) {
    // The text comes from the parsed command, and no trace line is written.
    return Guarded(output, [&] {
        output.Add(text);
        return true;
    });
}

bool TQuarnelInterpreter::DoData(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        // Loads the argument itself rather than a cell; the flags are untouched.
        SetAccumulator(n);
        Trace(output, ckData, n, Accumulator);
        return true;
    });
}

bool TQuarnelInterpreter::DoPush(TLineSink& output) {
    return Guarded(output, [&] {
        // Per RestoreStep, a push shifts the cells and pushes out the last one; stepping back
        // restores that cell.
        Stack->Push(Accumulator);
        Trace(output, ckPush, 0, Accumulator);
        return true;
    });
}

bool TQuarnelInterpreter::DoPop(TLineSink& output) {
    return Guarded(output, [&] {
        // The popped value goes to the accumulator without setting flags.
        SetAccumulator(Stack->Pop());
        Trace(output, ckPop, 0, Accumulator);
        return true;
    });
}

bool TQuarnelInterpreter::DoGoSub(TLineSink& output, std::int32_t n) {
    return Guarded(output, [&] {
        Stack->Push(InstructionPointer);
        Trace(output, ckGoSub, n, 0);
        SetInstructionPointer(n - 1);
        return true;
    });
}

bool TQuarnelInterpreter::DoRet(TLineSink& output) {
    return Guarded(output, [&] {
        // The pointer takes the popped value unchecked. A value of -2 or less leaves it negative
        // after the increment, and the next line fails as a bad address.
        SetInstructionPointer(Stack->Pop());
        Trace(output, ckRet, 0, 0);
        return true;
    });
}

} // namespace quarnel
