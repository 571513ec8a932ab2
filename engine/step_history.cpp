#include "step_history.h"

#include "quarnel_interpreter.h"

namespace quarnel {

static_assert(TStepHistory::kDefaultLimit * sizeof(TStepRecord) < 64'000'000,
              "the history of a million commands must stay under 64 MB");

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
        SetAccumulator(record.Accumulator);
    }
    if (ZeroFlag != record.ZeroFlag) {
        SetZeroFlag(record.ZeroFlag);
    }
    if (SignFlag != record.SignFlag) {
        SetSignFlag(record.SignFlag);
    }
    SetInstructionPointer(record.InstructionPointer);
    CurrentLine = record.CommandLine;
    ExecutedCount = ExecutedCount > 0 ? ExecutedCount - 1 : 0;
    RunStatus = TRunStatus::Paused;
    Pause = TPauseCause::StepBack;
}

TStepRecord TStepHistory::Pop() {
    Next = (Next + Records.size() - 1) % Records.size();
    --Count;
    CommandStart = Records[Next].InstructionPointer;
    CommandPending = false;
    return Records[Next];
}

void TStepHistory::Clear(std::int32_t instructionPointer) {
    Records.clear();
    Next = 0;
    Count = 0;
    // A command executing now still tells where it leaves the machine.
    CommandStart = instructionPointer;
}

} // namespace quarnel
