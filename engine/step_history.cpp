#include "step_history.h"

#include "quarnel_interpreter.h"

namespace quarnel {

static_assert(TStepHistory::kDefaultLimit * sizeof(TStepRecord) < 64'000'000,
              "the history of a million commands must stay under 64 MB");

void TStepHistory::Record(const TQuarnelInterpreter& machine, const TCommand& command,
                          std::uint64_t outputMark) {
    if (Limit == 0) {
        return;
    }
    CommandPending = true;
    TStepRecord record;
    record.Accumulator = machine.GetAccumulator();
    record.InstructionPointer = CommandStart;
    record.CommandLine = machine.GetInstructionPointer();
    record.ZeroFlag = machine.GetZeroFlag();
    record.SignFlag = machine.GetSignFlag();
    record.OutputMark = outputMark;
    const TQuarnelStack& stack = machine.GetStack();
    const std::int32_t cells = stack.Count();
    // A command on a cell that does not exist fails before it changes one.
    switch (command.Kind) {
    case ckReadInt:
    case ckStore:
        if (command.Value >= 0 && command.Value < cells) {
            record.Effect = TStepRecord::TStackEffect::Set;
            record.Cell = command.Value;
            record.Value = stack.GetItem(command.Value);
        }
        break;
    case ckPush:
    case ckGoSub:
        if (cells > 0) {
            record.Effect = TStepRecord::TStackEffect::Push;
            record.Value = stack.GetItem(cells - 1);
        }
        break;
    case ckPop:
    case ckRet:
        if (cells > 0) {
            record.Effect = TStepRecord::TStackEffect::Pop;
            record.Value = stack.GetItem(0);
        }
        break;
    default:
        break;
    }
    // Until Records is full the records stand in order at [0, Next); then
    // Records is a ring of Limit slots and Next its oldest.
    if (Next == Records.size()) {
        Records.push_back(record);
    } else {
        Records[Next] = record;
    }
    Next = Next + 1 == Limit ? 0 : Next + 1;
    Count = Count < Limit ? Count + 1 : Limit;
}

void TStepHistory::LineDone(const TQuarnelInterpreter& machine) {
    if (CommandPending) {
        CommandPending = false;
        CommandStart = machine.GetInstructionPointer();
    }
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
