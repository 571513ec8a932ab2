// The interpreter: a whole run and a step-by-step run of the same program
// agree on the output, the accumulator, both flags and every stack cell,
// whenever the program ends by itself within the step cap.
//
// A first line "; StackSize=N" (a comment to the language) sets the number
// of cells, so an input can ask for the largest stack; otherwise it has 32.

#include "fuzz_support.h"
#include "number_syntax.h"
#include "quarnel_interpreter.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace quarnel;

namespace {

constexpr int kStepCap = 5000;
constexpr std::string_view kStackDirective = "; StackSize=";

std::int32_t StackSizeOf(const TTextLineList& lines) {
    if (lines.Empty() || !lines[0].starts_with(kStackDirective)) {
        return 32;
    }
    const auto size = ParseNumber(std::string_view(lines[0]).substr(kStackDirective.size()));
    return std::clamp<std::int32_t>(size.value_or(32), 0, kMaxStackSize);
}

struct TMachine {
    TMachine(const TTextLineList& lines, TSyntax& syntax)
        : Interpreter(std::make_unique<TQuarnelInterpreter>(nullptr, syntax)) {
        // The same numbers in the same order for both runs.
        Interpreter->OnReadInt = [this](TQuarnelInterpreter&, std::int32_t& value) {
            value = Reads++ * 7 - 3;
        };
        Interpreter->OnProgramEnd = [this](TQuarnelInterpreter&) { ++Ends; };
        Interpreter->SetSource(lines);
    }

    bool SameStateAs(const TMachine& other) const {
        const TQuarnelInterpreter& a = *Interpreter;
        const TQuarnelInterpreter& b = *other.Interpreter;
        if (Output != other.Output || a.GetAccumulator() != b.GetAccumulator() ||
            a.GetZeroFlag() != b.GetZeroFlag() || a.GetSignFlag() != b.GetSignFlag()) {
            return false;
        }
        for (std::int32_t i = 0; i < a.GetStack().Count(); ++i) {
            if (a.GetStack().GetItem(i) != b.GetStack().GetItem(i)) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<TQuarnelInterpreter> Interpreter;
    TTextLineList Output;
    int Reads = 0;
    int Ends = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TTextLineList lines = fuzz::LinesOf(fuzz::Bytes(data, size));
    TSyntax syntax = fuzz::DefaultSyntax();
    syntax.StackSize = StackSizeOf(lines);

    TMachine whole(lines, syntax);
    int steps = 0;
    whole.Interpreter->ProcessMessages = [&steps](TQuarnelInterpreter& sender) {
        if (++steps >= kStepCap) {
            sender.RequestAbortAfterLine();
        }
    };
    whole.Interpreter->Execute(whole.Output);
    fuzz::Require(whole.Ends == 1, "a run ends once");
    if (whole.Interpreter->GetEndReason() == TQuarnelInterpreter::TEndReason::Abort) {
        return 0; // stopped by the cap: the two runs need not stand at the same line
    }

    TMachine stepped(lines, syntax);
    for (int call = 0; call < kStepCap && stepped.Ends == 0; ++call) {
        stepped.Interpreter->Step(stepped.Output);
    }
    fuzz::Require(stepped.Ends == 1, "a step sequence ends within as many steps as the run");
    fuzz::Require(whole.SameStateAs(stepped), "run and steps agree");
    return 0;
}
