#pragma once
// What the machine looked like before each executed command, so that the
// workbench can step back: registers, flags, the one stack cell the command
// overwrote or pushed out, and how far the output had come. Push and pop move
// every cell, yet each is undone by the opposite move and one cell, so no
// command costs more than one record.

#include "command.h"
#include "stack_size.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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
    // step sequence that stopped there has it. The command's own line is
    // the first one from there that is no blank line or label.
    std::int32_t InstructionPointer = 0;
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
    // A million commands at 16 bytes each.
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
    // A record as the ring keeps it, in 16 bytes: a run writes one before
    // every command, and a million of them no cache holds, so every byte
    // saved is time saved. The cell index (below kMaxStackSize), the stack
    // effect, the flags and the lines written since the record before share
    // one word; a step of kLargeStep lines or more is kept aside.
    struct TPacked {
        std::int32_t Accumulator;
        std::int32_t InstructionPointer;
        std::int32_t Value;
        std::uint32_t Bits;
    };
    static_assert(sizeof(TPacked) == 16);
    static constexpr int kEffectShift = 20;
    static_assert(kMaxStackSize <= (1 << kEffectShift), "a cell index fits below the bits");
    static constexpr std::uint32_t kCellMask = (1u << kEffectShift) - 1;
    static constexpr int kZeroShift = kEffectShift + 2;
    static constexpr int kSignShift = kEffectShift + 3;
    static constexpr int kStepShift = kEffectShift + 4;
    static constexpr std::uint32_t kLargeStep = 0xFFu;
    // A step of output lines too large for its record's bits, and the
    // record it belongs to (numbered as Made counts).
    struct TLargeStep {
        std::uint64_t Record;
        std::uint64_t Lines;
    };

    // Which cell a command of each kind may change, and how.
    static constexpr std::array<TStepRecord::TStackEffect, kCommandKindCount> kEffects = [] {
        std::array<TStepRecord::TStackEffect, kCommandKindCount> effects{};
        effects[ckReadInt] = effects[ckStore] = TStepRecord::TStackEffect::Set;
        effects[ckPush] = effects[ckGoSub] = TStepRecord::TStackEffect::Push;
        effects[ckPop] = effects[ckRet] = TStepRecord::TStackEffect::Pop;
        return effects;
    }();

    // The next slot once Next has reached the end of Records: a new one
    // while the limit allows, else the oldest. False with a limit of 0.
    bool MakeRoom();
    void KeepLargeStep(std::uint64_t lines);

    std::size_t Limit;
    // A ring once full: Records grows up to Limit, then the oldest slot is
    // reused.
    std::vector<TPacked> Records;
    std::size_t Next = 0; // where the next record goes
    std::size_t Count = 0;
    // Records made since the last Clear, less those popped: the newest
    // record's number plus one.
    std::uint64_t Made = 0;
    // The whole output mark of the newest record; the older ones follow
    // from the steps between them.
    std::uint64_t NewestMark = 0;
    std::deque<TLargeStep> LargeSteps;
    std::int32_t CommandStart = 0; // the instruction pointer after the last command
    bool CommandPending = false;   // recorded, its LineDone still to come
};

template <typename TMachine>
[[gnu::always_inline]] inline void
TStepHistory::Record(const TMachine& machine, const TCommand& command, std::uint64_t outputMark) {
    // Until Records is full the records stand in order at [0, Next); then
    // Records is a ring of Limit slots and Next its oldest. The record is
    // written in place, every field once: this runs before every command
    // of a run.
    if (Next == Records.size() && !MakeRoom()) [[unlikely]] {
        return;
    }
    CommandPending = true;
    TStepRecord::TStackEffect effect = kEffects[command.Kind];
    std::uint32_t cell = 0;
    std::int32_t value = 0;
    if (effect != TStepRecord::TStackEffect::None) {
        // A command on a cell that does not exist fails before it changes
        // one: it is recorded without an effect.
        const auto& stack = machine.GetStack();
        const auto cells = static_cast<std::uint32_t>(stack.Count());
        if (effect == TStepRecord::TStackEffect::Set) {
            cell = static_cast<std::uint32_t>(command.Value);
            if (cell < cells) {
                value = stack.GetItem(command.Value);
            } else {
                cell = 0;
                effect = TStepRecord::TStackEffect::None;
            }
        } else if (cells > 0) {
            value = stack.GetItem(effect == TStepRecord::TStackEffect::Push
                                      ? static_cast<std::int32_t>(cells - 1)
                                      : 0);
        } else {
            effect = TStepRecord::TStackEffect::None;
        }
    }
    // The first record has no record before it to count from.
    const std::uint64_t step = Count > 0 ? outputMark - NewestMark : 0;
    std::uint32_t stepBits = static_cast<std::uint32_t>(step);
    if (step >= kLargeStep) [[unlikely]] {
        KeepLargeStep(step);
        stepBits = kLargeStep;
    }
    TPacked& record = Records[Next];
    // A million records fill no cache: the line a few records ahead is
    // fetched while the machine goes on, not when the record is written.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&record) +
                                                     32 * sizeof(TPacked)),
                       1);
    record.Accumulator = machine.GetAccumulator();
    record.InstructionPointer = CommandStart;
    record.Value = value;
    record.Bits = cell | static_cast<std::uint32_t>(effect) << kEffectShift |
                  static_cast<std::uint32_t>(machine.GetZeroFlag()) << kZeroShift |
                  static_cast<std::uint32_t>(machine.GetSignFlag()) << kSignShift |
                  stepBits << kStepShift;
    NewestMark = outputMark;
    ++Next;
    ++Made;
    Count += Count < Limit ? 1 : 0;
}

} // namespace quarnel
