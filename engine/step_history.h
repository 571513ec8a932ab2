#pragma once
// What the machine looked like before each executed command, so that the
// workbench can step back: registers, flags, the one stack cell the command
// overwrote or pushed out, and how far the output had come. Push and pop move
// every cell, yet each is undone by the opposite move and one cell, so no
// command costs more than one record.

#include "command.h"
#include "stack_size.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarnel {

class TQuarnelInterpreter;

struct TStepRecord {
    enum class TStackEffect : std::uint8_t {
        None,
        Set,  // Cell is the written cell, Value its old content
        Push, // Value: the last cell, which the push pushed out
        Pop,  // Value: the top cell, which the pop took
    };
    std::int32_t Accumulator = 0;
    // Where the instruction pointer stood once the command before had run,
    // blank lines and labels before this command not yet passed: where a
    // step sequence that stopped there has it.
    std::int32_t InstructionPointer = 0;
    std::int32_t CommandLine = 0; // the command's own line
    std::int32_t Cell = 0;
    std::int32_t Value = 0;
    bool ZeroFlag = false;
    bool SignFlag = false;
    TStackEffect Effect = TStackEffect::None;
    std::uint64_t OutputMark = 0; // output lines written before the command
};

// The newest records, oldest dropped first once the limit is reached.
class TStepHistory {
public:
    // A million commands at 32 bytes each: well under 64 MB.
    static constexpr std::size_t kDefaultLimit = 1000000;

    explicit TStepHistory(std::size_t limit = kDefaultLimit) : Limit(limit) {}

    // Before `command` runs on `machine` (a TQuarnelInterpreter). Inline, as
    // a template on the machine: it runs before every command of a run.
    template <typename TMachine>
    void Record(const TMachine& machine, const TCommand& command, std::uint64_t outputMark);
    // After every line a run executes and after every Step: the first call
    // after a command notes where it left the instruction pointer.
    template <typename TMachine> void LineDone(const TMachine& machine) {
        if (CommandPending) {
            CommandPending = false;
            CommandStart = machine.GetInstructionPointer();
        }
    }
    bool Empty() const { return Count == 0; }
    std::size_t Size() const { return Count; }
    // The newest record, removed; the machine it restores stands where
    // the record's command is recorded next.
    TStepRecord Pop();
    // Drops every record; the machine's next command starts from
    // instructionPointer.
    void Clear(std::int32_t instructionPointer);
    // The bytes the records occupy.
    std::size_t MemoryBytes() const { return Records.capacity() * sizeof(TPacked); }

private:
    // A record as the ring keeps it, in 24 bytes instead of 32: a run writes
    // one before every command, and a million of them no cache holds. The
    // cell index (below kMaxStackSize), the stack effect and the flags share
    // one word; of the output mark only the low 32 bits are kept, since two
    // neighbouring records' marks differ by a few lines at the most.
    struct TPacked {
        std::int32_t Accumulator;
        std::int32_t InstructionPointer;
        std::int32_t CommandLine;
        std::uint32_t CellAndBits;
        std::int32_t Value;
        std::uint32_t OutputMark;
    };
    static_assert(kDefaultLimit * sizeof(TPacked) < 64'000'000,
                  "the history of a million commands must stay under 64 MB");
    static constexpr int kEffectShift = 21;
    static_assert(kMaxStackSize <= (1 << kEffectShift), "a cell index fits below the bits");
    static constexpr std::uint32_t kCellMask = (1u << kEffectShift) - 1;
    static constexpr std::uint32_t kZeroBit = 1u << (kEffectShift + 2);
    static constexpr std::uint32_t kSignBit = 1u << (kEffectShift + 3);

    std::size_t Limit;
    // A ring once full: Records grows up to Limit, then the oldest slot is
    // reused.
    std::vector<TPacked> Records;
    // The whole output mark of the newest record; the older ones follow
    // from their low bits.
    std::uint64_t NewestMark = 0;
    std::size_t Next = 0; // where the next record goes
    std::size_t Count = 0;
    std::int32_t CommandStart = 0; // the instruction pointer after the last command
    bool CommandPending = false;   // recorded, its LineDone still to come
};

template <typename TMachine>
void TStepHistory::Record(const TMachine& machine, const TCommand& command,
                          std::uint64_t outputMark) {
    // Until Records is full the records stand in order at [0, Next); then
    // Records is a ring of Limit slots and Next its oldest. The record is
    // written in place, every field once: this runs before every command
    // of a run.
    if (Next == Records.size()) {
        if (Limit == 0) {
            return;
        }
        Records.emplace_back();
    }
    CommandPending = true;
    const auto& stack = machine.GetStack();
    const std::int32_t cells = stack.Count();
    auto effect = TStepRecord::TStackEffect::None;
    std::int32_t cell = 0;
    std::int32_t value = 0;
    // A command on a cell that does not exist fails before it changes one.
    switch (command.Kind) {
    case ckReadInt:
    case ckStore:
        if (static_cast<std::uint32_t>(command.Value) < static_cast<std::uint32_t>(cells)) {
            effect = TStepRecord::TStackEffect::Set;
            cell = command.Value;
            value = stack.GetItem(cell);
        }
        break;
    case ckPush:
    case ckGoSub:
        if (cells > 0) {
            effect = TStepRecord::TStackEffect::Push;
            value = stack.GetItem(cells - 1);
        }
        break;
    case ckPop:
    case ckRet:
        if (cells > 0) {
            effect = TStepRecord::TStackEffect::Pop;
            value = stack.GetItem(0);
        }
        break;
    default:
        break;
    }
    TPacked& record = Records[Next];
    // A million records fill no cache: the line a few records ahead is
    // fetched while the machine goes on, not when the record is written.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&record) +
                                                     32 * sizeof(TPacked)),
                       1);
    record.Accumulator = machine.GetAccumulator();
    record.InstructionPointer = CommandStart;
    record.CommandLine = machine.GetInstructionPointer();
    record.CellAndBits =
        static_cast<std::uint32_t>(cell) | static_cast<std::uint32_t>(effect) << kEffectShift |
        (machine.GetZeroFlag() ? kZeroBit : 0) | (machine.GetSignFlag() ? kSignBit : 0);
    record.Value = value;
    record.OutputMark = static_cast<std::uint32_t>(outputMark);
    NewestMark = outputMark;
    Next = Next + 1 == Limit ? 0 : Next + 1;
    Count += Count < Limit ? 1 : 0;
}

} // namespace quarnel
