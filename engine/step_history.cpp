#include "step_history.h"

#include "quarnel_interpreter.h"

#include <algorithm>

namespace quarnel {

namespace {

// Slots the ring first takes, and then as many again each time it grows:
// a short run never asks for the memory of a million records.
constexpr std::size_t kFirstSlots = 4096;

} // namespace

TStepRecord TStepHistory::Pop() {
    // Next is 0 with records left only once the ring has wrapped, when
    // Records holds Limit slots.
    Next = (Next == 0 ? Records.size() : Next) - 1;
    --Count;
    --Made;
    const TPacked& packed = Records[Next];
    TStepRecord record;
    record.Accumulator = packed.Accumulator;
    record.InstructionPointer = packed.InstructionPointer;
    record.Cell = static_cast<std::int32_t>(packed.Bits & kCellMask);
    record.Value = packed.Value;
    record.ZeroFlag = (packed.Bits >> kZeroShift & 1) != 0;
    record.SignFlag = (packed.Bits >> kSignShift & 1) != 0;
    record.Effect = static_cast<TStepRecord::TStackEffect>(packed.Bits >> kEffectShift & 3);
    record.OutputMark = NewestMark;
    std::uint64_t step = packed.Bits >> kStepShift;
    if (step == kLargeStep) {
        // The newest kept step is this record's: the ones of records
        // popped before it went with them.
        step = LargeSteps.back().Lines;
        LargeSteps.pop_back();
    }
    NewestMark -= step;
    CommandStart = record.InstructionPointer;
    CommandPending = false;
    return record;
}

void TStepHistory::Clear(std::int32_t instructionPointer) {
    // The slots stay: the next run writes over them instead of asking for
    // its memory again.
    Next = 0;
    Count = 0;
    Made = 0;
    LargeSteps.clear();
    // A command executing now still tells where it leaves the machine.
    CommandStart = instructionPointer;
}

bool TStepHistory::MakeRoom() {
    if (Records.size() < Limit) {
        const std::size_t slots = std::min(Limit, std::max(kFirstSlots, 2 * Records.size()));
        Records.reserve(slots);
        Records.resize(slots);
        return true;
    }
    if (Limit == 0) {
        return false;
    }
    Next = 0;
    return true;
}

void TStepHistory::KeepLargeStep(std::uint64_t lines) {
    // Steps of records the ring has dropped, this one's included once it
    // is made, are no longer needed.
    const std::uint64_t oldestKept = Made + 1 - std::min(Count + 1, Limit);
    while (!LargeSteps.empty() && LargeSteps.front().Record < oldestKept) {
        LargeSteps.pop_front();
    }
    LargeSteps.push_back({Made, lines});
}

} // namespace quarnel
