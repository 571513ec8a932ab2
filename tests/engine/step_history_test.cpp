// Stepping back: every command undone must give exactly the machine a fresh
// run reaches with one command less.

#include "quarnel_interpreter.h"
#include "step_history.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// Everything a step can change that the test observes; the defaulted == compares field by field,
// so one assertion checks accumulator, pointer, flags, all cells, output count and executed count.
struct Snapshot {
    std::int32_t Accumulator;
    std::int32_t InstructionPointer;
    std::int32_t NextLine;
    bool ZeroFlag;
    bool SignFlag;
    std::vector<std::int32_t> Cells;
    std::size_t OutputLines;
    std::uint64_t Executed;
    bool operator==(const Snapshot&) const = default;
};

// Keeps every written line; its size is the output mark that records store and that undo cuts back
// to.
struct Output : TLineSink {
    void Add(std::string_view text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

class Machine {
public:
    Machine(const std::vector<std::string>& program, std::int32_t cells,
            std::vector<std::int32_t> inputs = {})
        : Inputs(std::move(inputs)) {
        // Defaults are loaded first so the given cell count overrides theirs, and the interpreter
        // is created only after StackSize is set.
        Syntax.LoadDefaults();
        Syntax.StackSize = cells;
        In = std::make_unique<TQuarnelInterpreter>(nullptr, Syntax);
        // Read commands take Inputs in order; at throws if a program reads past them, and
        // resetting NextInput replays the same numbers.
        In->OnReadInt = [this](TQuarnelInterpreter&, std::int32_t& value) {
            value = Inputs.at(NextInput++);
        };
        TTextLineList lines;
        for (const auto& line : program) {
            lines.Add(line);
        }
        In->SetSource(lines);
    }
    // One Step; false once the program has ended.
    bool Step() {
        bool ended = false;
        In->OnProgramEnd = [&](TQuarnelInterpreter&) { ended = true; };
        In->Step(Out);
        // LineDone runs after the step, so the history learns where the step left the machine.
        if (History) {
            History->LineDone(*In);
        }
        return !ended;
    }
    Snapshot Now() const {
        std::vector<std::int32_t> cells;
        In->GetStack().CopyTo(cells);
        return {In->GetAccumulator(), In->GetInstructionPointer(), In->NextCommandLine(),
                In->GetZeroFlag(),    In->GetSignFlag(),           cells,
                Out.Lines.size(),     In->GetExecutedCount()};
    }

    TSyntax Syntax;
    std::unique_ptr<TQuarnelInterpreter> In;
    Output Out;
    std::vector<std::int32_t> Inputs;
    std::size_t NextInput = 0;
    TStepHistory* History = nullptr; // told where each step left the machine
};

struct Case {
    const char* Name;
    std::vector<std::string> Program;
    std::int32_t Cells;
    std::vector<std::int32_t> Inputs;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.Name; }
};

const Case kCases[] = {
    {"Arithmetic",
     {"data 7", "stor 0", "data -3", "add+ 0", "mul* 0", "sub- 0", "div/ 0", "end."},
     4,
     {}},
    {"JumpsAndFlags",
     {"data 2", "stor 1", "data 1", "stor 2", "lade 1", "sub- 2", "stor 1", "go.0 9", "goto 4",
      "go.p 11", "data 5", "end."},
     4,
     {}},
    {"PushAndPopAtAFullStack",
     {"data 1", "push", "data 2", "push", "data 3", "push", "data 4", "push", "pop", "pop", "pop",
      "pop", "pop", "end."},
     3,
     {}},
    {"GoSubAndRet", {"data 1", "gosub 4", "gosub 4", "end.", "add+ 0", "stor 0", "ret"}, 2, {}},
    {"ReadsAndWrites",
     {"read 0", "read 1", "lade 0", "add+ 1", "stor 2", "writ 2", "print fertig", "end."},
     3,
     {5, -9}},
    {"TheLastCellOfTheLargestStack",
     {"data 7", "stor 1048575", "data -8", "stor 1048575", "push", "end."},
     kMaxStackSize,
     {}},
    {"FailureByDivision", {"data 4", "div/ 1", "end."}, 2, {}},
    {"MissingCell", {"data 4", "stor 9", "end."}, 2, {}},
    {"BlankLinesCommentsAndLabels",
     {":L0", "read 0", "; Kommentar", "", "lade 0", ":L1", "", "add+ 0", "go.p :L0", "end."},
     2,
     {3, -9}},
};

class StepBack : public testing::TestWithParam<Case> {};

TEST_P(StepBack, EveryUndoGivesTheMachineOfAShorterRun) {
    const Case& c = GetParam();
    // Snapshots after 0, 1, 2, ... steps of fresh runs.
    std::vector<Snapshot> expected;
    {
        Machine fresh(c.Program, c.Cells, c.Inputs);
        expected.push_back(fresh.Now());
        // expected[k] is the machine after k steps; the loop stops before storing the ending step,
        // which is added after it.
        while (fresh.Step()) {
            expected.push_back(fresh.Now());
        }
        expected.push_back(fresh.Now()); // the step that ended the program
    }
    Machine m(c.Program, c.Cells, c.Inputs);
    TStepHistory history;
    m.History = &history;
    // Record runs before each command with the line count at that moment, so a record's OutputMark
    // counts the lines written before its command.
    m.In->BeforeCommand = [&](TQuarnelInterpreter& in, const TCommand& command) {
        history.Record(in, command, m.Out.Lines.size());
    };
    while (m.Step()) {
    }
    // Recording must not change the run: the final machine equals the fresh run's.
    ASSERT_EQ(m.Now(), expected.back());
    // An End line executes no command and leaves no record.
    const bool endedOnEnd = history.Size() + 2 == expected.size();
    // With N snapshots, N-2 records mean the ending step left none, so undo begins two before the
    // last. For example, N=5 with 3 records makes at go 3 to 2, 1, 0, while 4 records start it at
    // 4.
    std::size_t at = endedOnEnd ? expected.size() - 2 : expected.size() - 1;
    while (!history.Empty()) {
        const TStepRecord record = history.Pop();
        m.In->RestoreStep(record);
        // Records do not remove output text; the test cuts Out back to the mark itself.
        m.Out.Lines.resize(record.OutputMark);
        --at;
        ASSERT_EQ(m.Now(), expected[at]) << "back to step " << at;
    }
    EXPECT_EQ(at, 0u);
    // Forward again from the start reads the same numbers and ends the same.
    m.NextInput = 0;
    while (m.Step()) {
    }
    EXPECT_EQ(m.Now(), expected.back());
}

// A whole run records into a history it was given directly exactly what
// the hooks record into one, and the records undo the run as before.
TEST_P(StepBack, AHistoryGivenToTheMachineRecordsAsTheHooksDo) {
    const Case& c = GetParam();
    struct CountingOutput : Output {
        void Add(std::string_view text) override {
            Output::Add(text);
            // Counts every Add; the direct mode takes its address as the output counter, and the
            // hooked mode reads it at each Record.
            ++Count;
        }
        std::uint64_t Count = 0;
    };
    // Runs the whole program with either SetStepHistory or the BeforeCommand and ProcessMessages
    // hooks, then pops every record, newest first, into a row of numbers so both modes compare
    // with one equality.
    const auto run = [&](bool direct) {
        Machine m(c.Program, c.Cells, c.Inputs);
        TStepHistory history;
        CountingOutput out;
        if (direct) {
            m.In->SetStepHistory(&history, &out.Count);
        } else {
            m.In->BeforeCommand = [&](TQuarnelInterpreter& in, const TCommand& command) {
                history.Record(in, command, out.Count);
            };
            m.In->ProcessMessages = [&](TQuarnelInterpreter& in) { history.LineDone(in); };
        }
        m.In->Execute(out);
        std::vector<std::vector<std::int64_t>> records;
        while (!history.Empty()) {
            const TStepRecord r = history.Pop();
            records.push_back({r.Accumulator, r.InstructionPointer, r.Cell, r.Value, r.ZeroFlag,
                               r.SignFlag, static_cast<int>(r.Effect),
                               static_cast<std::int64_t>(r.OutputMark)});
        }
        return records;
    };
    const auto hooked = run(false);
    // A non-empty result keeps the comparison from passing on two empty histories.
    EXPECT_FALSE(hooked.empty());
    EXPECT_EQ(run(true), hooked);
}

INSTANTIATE_TEST_SUITE_P(Programs, StepBack, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The output marks come back exactly, however far apart two neighbouring
// records' marks lie, while the ring drops old records and pops take new
// ones. In a script, a number records a command at that mark and -1 pops
// one, which must give the mark expected.
TEST(StepHistory, GivesBackEveryOutputMark) {
    struct Script {
        const char* Name;
        std::size_t Limit;
        std::vector<std::int64_t> Moves;
        std::vector<std::uint64_t> Left; // popped at the end, newest first
    };
    // 2^40 needs more than 32 bits, so getting it back shows that marks keep their full width.
    constexpr std::int64_t kFar = std::int64_t{1} << 40;
    // In FarMarksDroppedByTheRing a limit of 3 keeps only the newest three of five records, so 0
    // and 500 are gone; in PopsBetween the pops take 300 and 1001, leaving 5000, 1000, 0.
    const Script scripts[] = {
        {"NearMarks", 10, {0, 1, 1, 3}, {3, 1, 1, 0}},
        {"FarMarks", 10, {0, 254, 255, 600, 100000, kFar}, {kFar, 100000, 600, 255, 254, 0}},
        {"FarMarksDroppedByTheRing", 3, {0, 500, 501, 2000, 2001}, {2001, 2000, 501}},
        {"AllDroppedButOne", 1, {0, 900, 5000}, {5000}},
        {"PopsBetween", 4, {0, 300, -1, 1000, 1001, -1, 5000}, {5000, 1000, 0}},
        {"PoppedEmptyThenFar", 4, {7, -1, 7000, 9000}, {9000, 7000}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.Name);
        // The machine never steps here; Record only needs it as the state to record.
        Machine m({"lade 0", "end."}, 1);
        TStepHistory history(script.Limit);
        std::vector<std::uint64_t> recorded;
        for (const std::int64_t move : script.Moves) {
            if (move >= 0) {
                history.Record(*m.In, TCommand(ckLoad, 0), static_cast<std::uint64_t>(move));
                recorded.push_back(static_cast<std::uint64_t>(move));
            } else {
                ASSERT_FALSE(history.Empty());
                EXPECT_EQ(history.Pop().OutputMark, recorded.back());
                recorded.pop_back();
            }
        }
        std::vector<std::uint64_t> left;
        while (!history.Empty()) {
            left.push_back(history.Pop().OutputMark);
        }
        EXPECT_EQ(left, script.Left);
    }
}

TEST(StepHistory, KeepsTheNewestRecordsUpToItsLimit) {
    // data 1 and goto 0 loop forever, so twelve Steps run twelve commands; the expected marks show
    // one output line per step, so step k records mark k.
    Machine m({"data 1", "goto 0", "end."}, 1);
    TStepHistory history(5);
    m.History = &history;
    m.In->BeforeCommand = [&](TQuarnelInterpreter& in, const TCommand& command) {
        history.Record(in, command, m.Out.Lines.size());
    };
    for (int i = 0; i < 12; ++i) {
        m.Step();
    }
    EXPECT_EQ(history.Size(), 5u);
    // The newest first: output marks 11, 10, 9, 8, 7.
    for (std::uint64_t mark = 11; mark >= 7; --mark) {
        EXPECT_EQ(history.Pop().OutputMark, mark);
    }
    EXPECT_TRUE(history.Empty());
    // Room again after popping: new records go on in order.
    m.Step();
    m.Step();
    EXPECT_EQ(history.Pop().OutputMark, 13u);
    EXPECT_EQ(history.Pop().OutputMark, 12u);
}

} // namespace
} // namespace quarnel
