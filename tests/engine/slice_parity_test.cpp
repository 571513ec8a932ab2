// A run in slices of any size must leave what one blocking Execute leaves:
// the same transcript, registers, cells, count and end, on the example
// programs with their inputs and on generated ones, with and without stop
// lines.

#include "instruction_set.h"
#include "line_text.h"
#include "number_syntax.h"
#include "quarnel_interpreter.h"
#include "text1252.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace quarnel {
namespace {

struct Program {
    std::string Name;
    TTextLineList Lines;
    std::vector<std::string> Inputs;
    std::vector<std::int32_t> Stops;
    std::int32_t StackSize = kDefaultStackSize;
};

// What a run leaves behind.
struct Outcome {
    std::vector<std::string> Transcript;
    std::int32_t Accumulator, InstructionPointer;
    bool ZeroFlag, SignFlag;
    std::vector<std::int32_t> Cells;
    std::uint64_t Executed;
    TQuarnelInterpreter::TEndReason End;
    bool operator==(const Outcome&) const = default;
};

// A generous limit, so that a generated endless loop ends as the step limit
// of the command-line runner ends it.
constexpr std::int64_t kStepLimit = 20000;
// Pauses at stop lines go on; a run pausing more often than this is a fault.
constexpr int kMaxPauses = 100000;

struct Console : TLineSink {
    void Add(std::string_view text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

// The machine as the command-line runner sets it up.
struct Machine {
    explicit Machine(const Program& program) {
        Syntax.LoadDefaults();
        Syntax.StackSize = program.StackSize;
        In = std::make_unique<TQuarnelInterpreter>(nullptr, Syntax);
        In->OnProgramEnd = [this](TQuarnelInterpreter&) {
            Out.Add("--- Programmende ---");
            Out.Add("");
        };
        In->ProcessMessages = [this](TQuarnelInterpreter& sender) {
            if (++Steps >= kStepLimit) {
                sender.RequestAbortAfterLine();
            }
        };
        In->SetSource(program.Lines);
        In->SetStopLines(program.Stops);
    }
    Outcome Result() {
        Outcome o{Out.Lines,
                  In->GetAccumulator(),
                  In->GetInstructionPointer(),
                  In->GetZeroFlag(),
                  In->GetSignFlag(),
                  {},
                  In->GetExecutedCount(),
                  In->GetEndReason()};
        In->GetStack().CopyTo(o.Cells);
        return o;
    }
    void Paused() { Out.Add("(pause before " + std::to_string(In->GetInstructionPointer()) + ")"); }

    TSyntax Syntax;
    std::unique_ptr<TQuarnelInterpreter> In;
    Console Out;
    std::int64_t Steps = 0;
};

Outcome Blocking(const Program& program) {
    Machine m(program);
    std::size_t next = 0;
    m.In->OnReadInt = [&](TQuarnelInterpreter&, std::int32_t& value) {
        const std::string typed = next < program.Inputs.size() ? Trim(program.Inputs[next++]) : "";
        m.Out.Add(kNumberPrompt + typed);
        value = ParseNumber(typed).value_or(0);
    };
    m.In->Execute(m.Out);
    for (int pauses = 0; m.In->Paused() && pauses < kMaxPauses; ++pauses) {
        m.Paused();
        m.In->Continue(m.Out);
    }
    return m.Result();
}

Outcome Sliced(const Program& program, std::uint64_t budget) {
    Machine m(program);
    std::size_t next = 0;
    m.In->Start();
    for (int turns = 0; turns < 10 * kStepLimit; ++turns) {
        switch (m.In->RunSlice(m.Out, budget)) {
        case TRunStatus::NeedsNumber:
            m.In->AnswerRead(next < program.Inputs.size() ? program.Inputs[next++] : "", m.Out);
            break;
        case TRunStatus::Paused:
            m.Paused();
            m.In->Resume();
            break;
        case TRunStatus::Running:
            break;
        default:
            return m.Result();
        }
    }
    ADD_FAILURE() << "the run did not end";
    return m.Result();
}

// The examples and the program tests, with the inputs their "; input:" lines
// give.
std::vector<Program> FilePrograms() {
    std::vector<Program> programs;
    for (const char* folder : {"/examples", "/tests/programs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(QUARNEL_SOURCE_DIR + std::string(folder))) {
            if (entry.path().extension() != ".txt") {
                continue;
            }
            Program p{entry.path().filename().string(),
                      ReadProgramFile(entry.path().string()).Lines,
                      {},
                      {}};
            for (std::int32_t i = 0; i < p.Lines.Count(); ++i) {
                const std::string& line = p.Lines[i];
                if (line.starts_with("; input:")) {
                    p.Inputs.push_back(line.substr(line.size() > 8 && line[8] == ' ' ? 9 : 8));
                }
            }
            programs.push_back(std::move(p));
        }
    }
    return programs;
}

// Random programs over every command, on 8 cells: cells and jump targets
// reach a little beyond what exists, so failures, runs past the end and
// endless loops all come up.
Program Generated(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const kWithCell[] = {"read", "writ", "lade", "stor",
                                            "add+", "sub-", "mul*", "div/"};
    static const char* const kJumps[] = {"goto", "go.0", "go.p", "gosub"};
    Program p{"generated " + std::to_string(seed), {}, {}, {}, 8};
    const int length = 3 + pick(25);
    for (int i = 0; i < length; ++i) {
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            p.Lines.Add(std::string(kWithCell[pick(8)]) + " " + std::to_string(pick(9)));
            break;
        case 3:
            p.Lines.Add(std::string(kJumps[pick(4)]) + " " + std::to_string(pick(length + 2)));
            break;
        case 4:
            p.Lines.Add("data " + std::to_string(pick(7) - 3));
            break;
        case 5:
            p.Lines.Add(pick(2) ? "push" : "pop");
            break;
        case 6:
            p.Lines.Add(pick(3) ? "ret" : "end.");
            break;
        case 7:
            p.Lines.Add("print Zeile " + std::to_string(i));
            break;
        case 8:
            p.Lines.Add("");
            break;
        default:
            p.Lines.Add(pick(2) ? "data 1" : "sub- 0");
            break;
        }
        if (pick(8) == 0) {
            p.Stops.push_back(i);
        }
    }
    for (int i = pick(4); i > 0; --i) {
        p.Inputs.push_back(std::to_string(pick(21) - 10));
    }
    return p;
}

class SliceParity : public testing::TestWithParam<std::uint64_t> {};

TEST_P(SliceParity, SameAsOneBlockingRun) {
    std::vector<Program> programs = FilePrograms();
    ASSERT_GE(programs.size(), 7u);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        programs.push_back(Generated(seed));
    }
    for (const Program& program : programs) {
        const Outcome expected = Blocking(program);
        ASSERT_FALSE(expected.Transcript.empty()) << program.Name;
        const Outcome actual = Sliced(program, GetParam());
        EXPECT_EQ(actual.Transcript, expected.Transcript) << program.Name;
        EXPECT_TRUE(actual == expected) << program.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, SliceParity, testing::Values(1, 7, 1000000));

} // namespace
} // namespace quarnel
