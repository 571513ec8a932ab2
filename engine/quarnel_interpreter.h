#pragma once
// The machine: accumulator, instruction pointer, zero and sign flags and the
// data stack, running a prepared program as a whole or one command at a time.

#include "cell_log.h"
#include "quarnel_stack.h"
#include "run_status.h"
#include "source_worker.h"
#include "step_history.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class TLine;

class TQuarnelInterpreter : public TQuarnelSourceWorker {
public:
    template <typename T>
    using TValueEvent = std::function<void(TQuarnelInterpreter& sender, T value)>;
    using TNotifyEvent = std::function<void(TQuarnelInterpreter& sender)>;
    using TReadIntEvent = std::function<void(TQuarnelInterpreter& sender, std::int32_t& value)>;
    // Called after every line of a run; the window's step history notes
    // where each line ended, the command-line runner counts steps.
    using TProcessMessagesHook = std::function<void(TQuarnelInterpreter& sender)>;
    // Called before each command executes, with the instruction pointer on
    // its line; the window records what the command will change.
    using TCommandHook = std::function<void(TQuarnelInterpreter& sender, const TCommand& command)>;

    // How the last run or step sequence ended, for callers that need to tell
    // an abort from the end of the program. None: it has not ended (Status()
    // tells whether it is paused).
    enum class TEndReason { None, End, PastLastLine, Failure, Abort };

    // Throws TStackSizeError when the syntax's StackSize cannot be a stack.
    TQuarnelInterpreter(const TTextLineList* source, TSyntax& syntax);

    void SetSource(const TTextLineList& source) override;
    void Prepare() override;
    bool Execute(TLineSink& output) override;
    virtual bool Step(TLineSink& output);
    // Runs on from the instruction pointer as Execute runs from line 0. The
    // line it stands on runs without a stop, so a run paused there moves on.
    // An abort requested meanwhile ends the program before any command.
    bool Continue(TLineSink& output);

    // The lines of the prepared source before which Execute and Continue
    // stop (breakpoints); lines beyond the source are ignored. SetSource
    // clears them.
    void SetStopLines(const std::vector<std::int32_t>& lines);

    // Puts the machine back as it was before the recorded command: the
    // registers, flags and cells with their events, the instruction pointer
    // where the command before left it, and one command fewer counted. The
    // machine is then paused before the command.
    void RestoreStep(const TStepRecord& record);

    // The run in slices, for callers that must not block (a window driven
    // by its event loop, a browser page). The state machine is TRunStatus
    // (run_status.h). The blocking calls above stay as they are; both kinds
    // share one loop, and Status() follows the blocking calls too.
    //
    // Begins a run at line 0, as Execute does (count 0, a stop line at line
    // 0 pauses before it). Nothing runs until RunSlice.
    void Start();
    // From Paused: the run goes on, and the line it stands on runs without
    // a stop, as Continue does. An abort requested meanwhile ends the run
    // at once, without a command.
    TRunStatus Resume();
    // From Running: executes at most `budget` lines (a blank line counts,
    // as for the step limit) and says why it stopped. A read does not call
    // OnReadInt: the slice stops with NeedsNumber, after BeforeCommand has
    // seen the read and the count includes it, and before anything is
    // written.
    TRunStatus RunSlice(TLineSink& output, std::uint64_t budget);
    // One command, as Step: from Idle, Running or Paused. Returns Paused
    // (TPauseCause::Step), NeedsNumber, or how the program ended.
    TRunStatus StepSlice(TLineSink& output);
    // Answers the pending read as a person typing `typed` at the prompt:
    // writes kNumberPrompt and the typed text (trimmed) as one line, as the
    // console and the command-line runner show it, stores the number (0 for
    // a text that is none) and finishes the line as a run or step would.
    TRunStatus AnswerRead(std::string_view typed, TLineSink& output);
    // The same for a caller that writes the prompt and the typed text
    // itself (the window's console): stores `value` and writes nothing but
    // a failure's message.
    TRunStatus ProvideNumber(std::int32_t value, TLineSink& output);
    // Running: pauses at once (between slices no line is half done).
    // NeedsNumber in a run: the run pauses once the read is answered.
    // From a hook or event inside a slice or step: after the current line.
    void RequestPause();
    // Running, Paused or NeedsNumber: the run ends at once with Aborted,
    // and OnProgramEnd fires. A pending read stays unanswered: its cell
    // keeps its value and the instruction pointer stays on its line; the
    // prompt line, if the caller shows one, is the caller's to write. (The
    // field AbortRequested keeps its meaning: noticed after the current
    // line, so a read is answered first.) From a hook or event inside a
    // slice or step: after the current line, as AbortRequested.
    void RequestAbort();
    TRunStatus Status() const { return RunStatus; }
    TPauseCause PauseCause() const { return Pause; }
    // The cell the pending read will store into (NeedsNumber only).
    std::int32_t PendingReadCell() const { return ReadCell; }

    // A log of the cells that may have changed, for a caller that shows
    // values after each slice instead of following OnStackChange. Off by
    // default; TakeChangedCells returns the ranges since the last take and
    // starts a new log.
    void SetCellLog(bool enabled);
    // A step history that the run records into itself, before each command
    // as BeforeCommand would and after each line as ProcessMessages would:
    // two calls through std::function per line cost a traced run in
    // WebAssembly a fifth of its time. `outputLines` counts the lines written so far
    // (the record's output mark). Null for none; neither is owned.
    void SetStepHistory(TStepHistory* history, const std::uint64_t* outputLines);
    TStepHistory* GetStepHistory() const { return History; }
    const std::uint64_t* GetOutputLineCounter() const { return OutputLines; }
    std::vector<TStackChange> TakeChangedCells();

    virtual void SetOnStackChange(TQuarnelStack::TChangeEvent handler);
    virtual const TQuarnelStack::TChangeEvent& GetOnStackChange() const;
    // Inline and not virtual: a run sets the instruction pointer on every
    // line and a register in most. Their events are how callers follow them.
    void SetAccumulator(std::int32_t value) {
        Accumulator = value;
        if (OnAccumulatorChange) {
            OnAccumulatorChange(*this, value);
        }
    }
    void SetInstructionPointer(std::int32_t value) {
        InstructionPointer = value;
        if (OnInstructionPointerChange) {
            OnInstructionPointerChange(*this, value);
        }
    }
    void SetSignFlag(bool value) {
        SignFlag = value;
        FlagsSet = true;
        if (OnSignFlagChange) {
            OnSignFlagChange(*this, value);
        }
    }
    void SetZeroFlag(bool value) {
        ZeroFlag = value;
        FlagsSet = true;
        if (OnZeroFlagChange) {
            OnZeroFlagChange(*this, value);
        }
    }

    virtual bool DoReadInt(TLineSink& output, std::int32_t n);
    virtual bool DoWriteInt(TLineSink& output, std::int32_t n);
    virtual bool DoLoad(TLineSink& output, std::int32_t n);
    virtual bool DoStore(TLineSink& output, std::int32_t n);
    virtual bool DoAdd(TLineSink& output, std::int32_t n);
    virtual bool DoSubstract(TLineSink& output, std::int32_t n);
    virtual bool DoMultiply(TLineSink& output, std::int32_t n);
    virtual bool DoDevide(TLineSink& output, std::int32_t n);
    virtual bool DoJmp(TLineSink& output, std::int32_t n);
    virtual bool DoJz(TLineSink& output, std::int32_t n);
    virtual bool DoJns(TLineSink& output, std::int32_t n);
    virtual bool DoPrint(TLineSink& output, const std::string& text);
    virtual bool DoData(TLineSink& output, std::int32_t n);
    virtual bool DoPush(TLineSink& output);
    virtual bool DoPop(TLineSink& output);
    virtual bool DoGoSub(TLineSink& output, std::int32_t n);
    virtual bool DoRet(TLineSink& output);

    std::int32_t GetAccumulator() const { return Accumulator; }
    std::int32_t GetInstructionPointer() const { return InstructionPointer; }
    bool GetSignFlag() const { return SignFlag; }
    bool GetZeroFlag() const { return ZeroFlag; }
    // Whether this machine has set a flag yet; the window writes them as
    // "false" until then.
    bool FlagsWritten() const { return FlagsSet; }
    const TQuarnelStack& GetStack() const { return *Stack; }
    TEndReason GetEndReason() const { return EndReason; }
    bool Paused() const { return RunStatus == TRunStatus::Paused; }
    // The line of the command executing now, or of the last one executed.
    std::int32_t GetCurrentLine() const { return CurrentLine; }
    // The line the next Step would execute: the instruction pointer past
    // blank lines.
    std::int32_t NextCommandLine() const;
    // Commands executed since the last SetSource, Execute or Start.
    std::uint64_t GetExecutedCount() const { return ExecutedCount; }

    // The abort of the blocking calls, in any state: the run ends after its
    // current line; between commands the next Step, Continue or Resume ends
    // it before any command, and a run started meanwhile ends after its first
    // line. A pending read is answered first. Cleared when the run ends.
    void RequestAbortAfterLine() { AbortRequested = true; }
    bool AbortPending() const { return AbortRequested; }
    // The pause of the blocking calls: the run pauses after its current
    // line. Cleared when the run pauses or ends.
    void RequestPauseAfterLine() { PauseRequested = true; }
    bool PausePending() const { return PauseRequested; }

    TValueEvent<std::int32_t> OnAccumulatorChange;
    TValueEvent<bool> OnZeroFlagChange;
    TValueEvent<std::int32_t> OnInstructionPointerChange;
    TValueEvent<bool> OnSignFlagChange;
    TNotifyEvent OnProgramEnd;
    TReadIntEvent OnReadInt;
    TProcessMessagesHook ProcessMessages;
    TCommandHook BeforeCommand;

private:
    // The command of a line never changes once parsed: the line is trimmed
    // and the mnemonics are lowered by the first parse. So each line is
    // parsed once per filling of Lines, at the moment it first runs.
    //
    // A line's trace begins the same every time it runs (its index, the
    // mnemonic, the argument), so that part is formatted once with the
    // parse; a run then only adds the accumulator or the cell.
    struct TPrepared {
        std::optional<TCommand> Command;
        // Empty where the trace does not begin so (ret names the line it
        // returns to) or there is none.
        std::string TraceHead;
    };
    const TPrepared& PreparedAt(std::int32_t index) {
        // Runs and steps test the index against the line count first.
        const auto& cached = Commands[static_cast<std::size_t>(index)];
        return cached ? *cached : ParseAt(index);
    }
    const TPrepared& ParseAt(std::int32_t index);
    // Direct: the machine is of this class itself, not of a subclass that
    // overrides an operation, so the operations are called without the
    // vtable and inlined into the run loop.
    template <bool Direct> bool RunCommand(const TCommand& command, TLineSink& output);
    // Runs at most `budget` lines from the instruction pointer; the status
    // says where it stopped.
    void RunOn(TLineSink& output, std::uint64_t budget);
    template <bool HasStops, bool Direct> void RunLoop(TLineSink& output, std::uint64_t budget);
    // What follows every executed line; true when the run stops there.
    bool AfterLine(bool isEnd, bool result);
    // After the read's cell is stored: the rest of its line.
    TRunStatus FinishRead(bool result);
    bool StepOnce(TLineSink& output);
    // Before a command runs: the history, the hook, the count and the
    // line's trace head.
    bool BeginCommand(const TPrepared& prepared, bool inStep);
    // After a step's command: paused after it, or failed.
    void EndStep(bool result);
    void BeginRun(bool stopBeforeFirst);
    void EndRun(TEndReason reason, bool clearRequests = true);
    void EnterPause(TPauseCause cause);
    class TExecuting;
    template <TCommandKind kind> bool Arithmetic(TLineSink& output, std::int32_t n);
    bool JumpIf(TLineSink& output, std::int32_t n, TCommandKind kind, bool condition);
    bool FailBadAddress(TLineSink& output);
    void FireProgramEnd();
    std::string_view Mnemonic(TCommandKind kind) const { return *Mnemonics[kind]; }
    // Trace lines begin with "IP: mnemonic"; some go on with " N", some with
    // "\t<AC> = value", some with both, write with " N\t<Stack[N]> = value".
    enum class TTraceShape { None, Bare, Arg, Ac, ArgAc, Cell };
    static constexpr TTraceShape ShapeOf(TCommandKind kind);
    // The trace line up to its value: the whole line for shapes without one.
    void TraceStart(TLine& line, std::int32_t ip, TCommandKind kind, std::int32_t n) const;
    // The trace of the command under way; `value` is the accumulator or
    // the cell the line ends with, where its shape has one.
    void Trace(TLineSink& output, TCommandKind kind, std::int32_t n, std::int32_t value) const;

    std::unique_ptr<TQuarnelStack> Stack;
    bool AbortRequested = false;
    bool PauseRequested = false;
    std::int32_t Accumulator = 0;
    std::int32_t InstructionPointer = 0;
    bool SignFlag = false;
    bool ZeroFlag = false;
    bool FlagsSet = false;
    TEndReason EndReason = TEndReason::None;
    std::int32_t CurrentLine = 0;
    std::uint64_t ExecutedCount = 0;
    // One flag per prepared line, or empty: no line is tested then. Not to
    // be changed from a hook while a line runs; between slices it may.
    std::vector<std::uint8_t> StopLines;

    TRunStatus RunStatus = TRunStatus::Idle;
    TPauseCause Pause = TPauseCause::None;
    // Whether the stop line under the instruction pointer stops the run:
    // not for the first line after Resume.
    bool MayStop = true;
    // A read ends the slice instead of calling OnReadInt.
    bool SuspendReads = false;
    // The pending read belongs to a step, which pauses after it.
    bool ReadInStep = false;
    std::int32_t ReadCell = 0;
    // Inside a slice, a step or the end of a read: hooks are being called.
    bool Executing = false;
    std::unique_ptr<TCellLog> CellLog;
    TStepHistory* History = nullptr;
    const std::uint64_t* OutputLines = nullptr;

    std::vector<std::optional<TPrepared>> Commands;
    // The trace head of the line under way, while a run or step executes it.
    const std::string* TraceHead = nullptr;
    // The syntax's mnemonic of each command kind. Its fields live as long as
    // the syntax; only their texts change when a syntax file is loaded.
    const std::string* Mnemonics[kCommandKindCount];
};

} // namespace quarnel
