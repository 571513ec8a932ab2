#include "step_history.h"

#include "quarnel_interpreter.h"

namespace quarnel {

TStepRecord TStepHistory::Pop() {
    Next = (Next + Records.size() - 1) % Records.size();
    --Count;
    const TPacked& packed = Records[Next];
    TStepRecord record;
    record.Accumulator = packed.Accumulator;
    record.InstructionPointer = packed.InstructionPointer;
    record.CommandLine = packed.CommandLine;
    record.Cell = static_cast<std::int32_t>(packed.CellAndBits & kCellMask);
    record.Value = packed.Value;
    record.ZeroFlag = (packed.CellAndBits & kZeroBit) != 0;
    record.SignFlag = (packed.CellAndBits & kSignBit) != 0;
    record.Effect = static_cast<TStepRecord::TStackEffect>(packed.CellAndBits >> kEffectShift & 3);
    record.OutputMark = NewestMark;
    if (Count > 0) {
        const TPacked& older = Records[(Next + Records.size() - 1) % Records.size()];
        NewestMark -= static_cast<std::uint32_t>(packed.OutputMark - older.OutputMark);
    }
    CommandStart = record.InstructionPointer;
    CommandPending = false;
    return record;
}

void TStepHistory::Clear(std::int32_t instructionPointer) {
    Records.clear();
    Next = 0;
    Count = 0;
    // A command executing now still tells where it leaves the machine.
    CommandStart = instructionPointer;
}

} // namespace quarnel
