// Stepping back: a walk of steps forward and back over a program must, after
// every move, leave the machine exactly as a fresh step sequence leaves it
// after as many steps: accumulator, instruction pointer, flags, every cell
// and the output. The walk is drawn from the input itself; the input is a
// program that passes the syntax test (others are skipped).

#include "fuzz_support.h"
#include "quarnel_checker.h"
#include "quarnel_interpreter.h"
#include "step_history.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace quarnel;

namespace {

constexpr int kStepCap = 400;
constexpr int kMoves = 60;

struct TOutput : TLineSink {
    void Add(std::string_view text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

struct TSnapshot {
    std::int32_t Accumulator, InstructionPointer;
    bool ZeroFlag, SignFlag;
    std::vector<std::int32_t> Cells;
    std::vector<std::string> Output;
    bool operator==(const TSnapshot&) const = default;
};

struct TMachine {
    TMachine(const TTextLineList& lines, TSyntax& syntax)
        : In(std::make_unique<TQuarnelInterpreter>(nullptr, syntax)) {
        // The number a read gets depends only on how far the run has come,
        // so a read stepped back and run again gets the same one.
        In->OnReadInt = [this](TQuarnelInterpreter&, std::int32_t& value) {
            value = static_cast<std::int32_t>(In->GetExecutedCount()) * 7 - 3;
        };
        In->OnProgramEnd = [this](TQuarnelInterpreter&) { Ended = true; };
        In->SetSource(lines);
    }
    // One step; false once the sequence has ended.
    bool Step() {
        In->Step(Out);
        if (History) {
            History->LineDone(*In);
        }
        return !Ended;
    }
    TSnapshot Now() const {
        std::vector<std::int32_t> cells;
        In->GetStack().CopyTo(cells);
        return {In->GetAccumulator(),
                In->GetInstructionPointer(),
                In->GetZeroFlag(),
                In->GetSignFlag(),
                cells,
                Out.Lines};
    }

    std::unique_ptr<TQuarnelInterpreter> In;
    TOutput Out;
    bool Ended = false;
    TStepHistory* History = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const TTextLineList lines = fuzz::LinesOf(bytes);
    TSyntax syntax = fuzz::DefaultSyntax();
    syntax.StackSize = 4;
    // As in the workbench, only a program that passes the syntax test runs:
    // then every step that does not end the sequence runs one command.
    TTextLineList messages;
    if (!RunSyntaxTest(lines, syntax, messages, 1)) {
        return 0;
    }

    // The machine after 0, 1, 2, ... steps of a fresh sequence.
    std::vector<TSnapshot> fresh;
    {
        TMachine machine(lines, syntax);
        fresh.push_back(machine.Now());
        for (int i = 0; i < kStepCap && machine.Step(); ++i) {
            fresh.push_back(machine.Now());
        }
        if (machine.Ended) {
            fresh.push_back(machine.Now()); // after the step that ended it
        }
    }

    TMachine walker(lines, syntax);
    TStepHistory history;
    walker.History = &history;
    walker.In->BeforeCommand = [&](TQuarnelInterpreter& in, const TCommand& command) {
        history.Record(in, command, walker.Out.Lines.size());
    };
    std::minstd_rand random(static_cast<std::uint32_t>(std::hash<std::string_view>()(bytes)));
    std::size_t at = 0; // steps taken, as the fresh sequence counts them
    for (int move = 0; move < kMoves; ++move) {
        const int count = 1 + static_cast<int>(random() % 5);
        const bool forward = random() % 3 != 0;
        for (int i = 0; i < count; ++i) {
            if (forward) {
                if (walker.Ended || at + 1 >= fresh.size()) {
                    break;
                }
                const std::uint64_t executed = walker.In->GetExecutedCount();
                walker.Step();
                // An End line runs no command and leaves no record.
                if (walker.In->GetExecutedCount() == executed && walker.Ended) {
                    at = fresh.size() - 1;
                    break;
                }
                ++at;
            } else {
                if (history.Empty()) {
                    break;
                }
                const TStepRecord record = history.Pop();
                walker.In->RestoreStep(record);
                walker.Out.Lines.resize(record.OutputMark);
                walker.Ended = false;
                at = static_cast<std::size_t>(walker.In->GetExecutedCount());
            }
            fuzz::Require(walker.Now() == fresh[at],
                          "a step back leaves the machine of a fresh run");
        }
    }
    return 0;
}
