#include "step_history.h"

#include "quarnel_interpreter.h"

namespace quarnel {

static_assert(TStepHistory::kDefaultLimit * sizeof(TStepRecord) < 64'000'000,
              "the history of a million commands must stay under 64 MB");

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
