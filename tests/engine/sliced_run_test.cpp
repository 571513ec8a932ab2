// The run in slices, scenario by scenario: each move is one call a front end
// makes, followed by the state the machine must be in.

#include "quarnel_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {

// Declared ahead so PrintTo can use it; the definition follows below.
const char* Name(TRunStatus status);
// Read failure output: gtest finds this beside the enum.
void PrintTo(TRunStatus status, std::ostream* os) {
    *os << Name(status);
}

namespace {

using Log = std::vector<std::string>;

} // namespace

// Gives each run status its enumerator name, used in State() strings and in failure output.
const char* Name(TRunStatus status) {
    switch (status) {
    case TRunStatus::Idle:
        return "Idle";
    case TRunStatus::Running:
        return "Running";
    case TRunStatus::NeedsNumber:
        return "NeedsNumber";
    case TRunStatus::Paused:
        return "Paused";
    case TRunStatus::Ended:
        return "Ended";
    case TRunStatus::Failed:
        return "Failed";
    case TRunStatus::Aborted:
        return "Aborted";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

namespace {

// Returns a suffix with a leading space that State appends to Paused; None gives an empty suffix.
const char* Name(TPauseCause cause) {
    switch (cause) {
    case TPauseCause::None:
        return "";
    case TPauseCause::StopLine:
        return " at stop line";
    case TPauseCause::Request:
        return " on request";
    case TPauseCause::Step:
        return " after step";
    case TPauseCause::StepBack:
        return " after step back";
    }
    return "?";
}

// A machine whose console writes what the command-line runner writes, and
// whose history records every command as the window's does.
struct Machine : TLineSink {
    // Eight cells by default, so cell 8 is the first missing one in the scenarios.
    explicit Machine(std::int32_t stackSize = 8) {
        Syntax.LoadDefaults();
        Syntax.StackSize = stackSize;
        In = std::make_unique<TQuarnelInterpreter>(nullptr, Syntax);
        // The end line shows in the transcript how often the end fired.
        In->OnProgramEnd = [this](TQuarnelInterpreter&) { Add("--- Programmende ---"); };
        // Records each command before it runs, together with the current output size. StepBack
        // later cuts the transcript back to that size.
        In->BeforeCommand = [this](TQuarnelInterpreter& machine, const TCommand& command) {
            History.Record(machine, command, Output.size());
        };
        In->ProcessMessages = [this](TQuarnelInterpreter& machine) { History.LineDone(machine); };
    }
    void Add(std::string_view text) override { Output.emplace_back(text); }

    // The state as a scenario names it.
    std::string State() const {
        // Builds names such as "Paused at stop line" or "NeedsNumber for cell 0", the strings the
        // scenarios list after each move.
        std::string state = Name(In->Status());
        if (In->Status() == TRunStatus::Paused) {
            state += Name(In->PauseCause());
        }
        if (In->Status() == TRunStatus::NeedsNumber) {
            state += " for cell " + std::to_string(In->PendingReadCell());
        }
        return state;
    }
    // Pops the newest record and restores the machine from it. Every output line written since
    // that command began is dropped, such as a read's prompt, so the transcript matches the
    // restored state.
    void StepBack() {
        const TStepRecord record = History.Pop();
        In->RestoreStep(record);
        Output.resize(record.OutputMark);
    }

    TSyntax Syntax;
    std::unique_ptr<TQuarnelInterpreter> In;
    TStepHistory History;
    Log Output;
};

struct Move {
    enum TKind { Start, Slice, Step, Answer, Provide, Resume, Pause, Abort, AbortFlag, StepBack };
    Move(TKind kind, std::string state, std::uint64_t budget = 0, std::string typed = {})
        : Kind(kind), State(std::move(state)), Budget(budget), Typed(std::move(typed)) {}
    TKind Kind;
    std::string State;    // after the move
    std::uint64_t Budget; // the slice's, or the number provided
    std::string Typed;
};

Move Slice(std::uint64_t budget, std::string state) {
    return {Move::Slice, std::move(state), budget};
}
Move Answer(std::string typed, std::string state) {
    return {Move::Answer, std::move(state), 0, std::move(typed)};
}

// The expected results after all moves. Only as many cells as Cells lists are compared, starting
// from cell 0.
struct Scenario {
    const char* Name;
    std::vector<std::string> Program;
    std::vector<std::int32_t> Stops;
    std::vector<Move> Moves;
    Log Output;
    std::int32_t InstructionPointer;
    std::uint64_t Executed;
    std::vector<std::int32_t> Cells; // cells 0.. at the end
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.Name; }
};

class SlicedRun : public testing::TestWithParam<Scenario> {};

TEST_P(SlicedRun, FollowsItsStates) {
    const Scenario& s = GetParam();
    Machine m;
    TTextLineList program;
    for (const std::string& line : s.Program) {
        program.Add(line);
    }
    m.In->SetSource(program);
    m.In->SetStopLines(s.Stops);
    ASSERT_EQ(m.State(), "Idle");
    // After every move the state string must match the move's own, and a slice's return value must
    // equal Status().
    for (std::size_t i = 0; i < s.Moves.size(); ++i) {
        const Move& move = s.Moves[i];
        switch (move.Kind) {
        case Move::Start:
            m.In->Start();
            break;
        case Move::Slice: {
            const TRunStatus returned = m.In->RunSlice(m, move.Budget);
            EXPECT_EQ(returned, m.In->Status());
        } break;
        case Move::Step:
            m.In->StepSlice(m);
            break;
        case Move::Answer:
            m.In->AnswerRead(move.Typed, m);
            break;
        case Move::Provide:
            // Provide carries its number in the budget field.
            m.In->ProvideNumber(static_cast<std::int32_t>(move.Budget), m);
            break;
        case Move::Resume:
            m.In->Resume();
            break;
        case Move::Pause:
            m.In->RequestPause();
            break;
        case Move::Abort:
            m.In->RequestAbort();
            break;
        case Move::AbortFlag:
            m.In->RequestAbortAfterLine();
            break;
        case Move::StepBack:
            m.StepBack();
            break;
        }
        EXPECT_EQ(m.State(), move.State) << "after move " << i + 1;
    }
    EXPECT_EQ(m.Output, s.Output);
    EXPECT_EQ(m.In->GetInstructionPointer(), s.InstructionPointer);
    EXPECT_EQ(m.In->GetExecutedCount(), s.Executed);
    for (std::size_t i = 0; i < s.Cells.size(); ++i) {
        EXPECT_EQ(m.In->GetStack().GetItem(static_cast<std::int32_t>(i)), s.Cells[i])
            << "cell " << i;
    }
}

// AnswerRead writes this prompt followed by the trimmed typed text, whatever that parses to;
// ProvideNumber writes no line.
const std::string kPrompt = kNumberPrompt;
const std::string kEnd = "--- Programmende ---";

INSTANTIATE_TEST_SUITE_P(
    Engine, SlicedRun,
    testing::Values(
        Scenario{"ReadAnswered",
                 {"read 0", "writ 0", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(100, "NeedsNumber for cell 0"),
                  Slice(100, "NeedsNumber for cell 0"), // waits, runs nothing
                  Answer("  -0x10 ", "Running"),
                  Slice(100, "Ended")},
                 {kPrompt + "-0x10", "1: writ 0\t<Stack[0]> = -16", kEnd},
                 3,
                 2,
                 {-16}},
        Scenario{"ReadAtASliceBoundary",
                 {"data 5", "read 1", "writ 1", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(1, "Running"),
                  Slice(1, "NeedsNumber for cell 1"),
                  Answer("kein", "Running"), // no number: 0, as typed
                  Slice(1, "Running"),
                  Slice(1, "Ended")},
                 {"0: data 5\t<AC> = 5", kPrompt + "kein", "2: writ 1\t<Stack[1]> = 0", kEnd},
                 4,
                 3,
                 {0, 0}},
        Scenario{"ReadAnsweredByTheCallersOwnLine",
                 {"read 2", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(7, "NeedsNumber for cell 2"),
                  {Move::Provide, "Running", 9},
                  Slice(7, "Ended")},
                 {kEnd},
                 2,
                 1,
                 {0, 0, 9}},
        Scenario{
            "ReadOfAMissingCellFailsAfterItsPrompt",
            {"read 8", "print nie"},
            {},
            {{Move::Start, "Running"}, Slice(5, "NeedsNumber for cell 8"), Answer("1", "Failed")},
            {kPrompt + "1",
             "Fehler: Die Stack-Zelle 8 gibt es nicht (g\xFCltig sind 0 bis 7). Programm "
             "angehalten.",
             kEnd},
            1,
            1,
            {}},
        Scenario{"PauseAtAStopLine",
                 {"data 1", "", "data 2", "data 3", "end."},
                 {2},
                 {{Move::Start, "Running"},
                  Slice(100, "Paused at stop line"),
                  Slice(100, "Paused at stop line"), // stays: only Resume goes on
                  {Move::Resume, "Running"},
                  Slice(100, "Ended")},
                 {"0: data 1\t<AC> = 1", "2: data 2\t<AC> = 2", "3: data 3\t<AC> = 3", kEnd},
                 5,
                 3,
                 {}},
        Scenario{"StopLineZeroPausesBeforeAnyCommand",
                 {"data 1", "end."},
                 {0},
                 {{Move::Start, "Running"},
                  Slice(3, "Paused at stop line"),
                  {Move::Resume, "Running"},
                  Slice(1, "Running"),
                  Slice(1, "Ended")},
                 {"0: data 1\t<AC> = 1", kEnd},
                 2,
                 1,
                 {}},
        Scenario{"PauseBetweenSlices",
                 {"data 1", "data 2", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(1, "Running"),
                  {Move::Pause, "Paused on request"},
                  {Move::Resume, "Running"},
                  Slice(9, "Ended")},
                 {"0: data 1\t<AC> = 1", "1: data 2\t<AC> = 2", kEnd},
                 3,
                 2,
                 {}},
        Scenario{"PauseDuringAReadTakesEffectOnceAnswered",
                 {"read 0", "data 2", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(9, "NeedsNumber for cell 0"),
                  {Move::Pause, "NeedsNumber for cell 0"},
                  Answer("3", "Paused on request"),
                  {Move::Resume, "Running"},
                  Slice(9, "Ended")},
                 {kPrompt + "3", "1: data 2\t<AC> = 2", kEnd},
                 3,
                 2,
                 {3}},
        Scenario{"AbortBetweenSlices",
                 {"data 1", "data 2", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(1, "Running"),
                  {Move::Abort, "Aborted"},
                  Slice(9, "Aborted"),
                  {Move::Resume, "Aborted"}},
                 {"0: data 1\t<AC> = 1", kEnd},
                 1,
                 1,
                 {}},
        Scenario{"AbortDuringAPendingRead",
                 {"data 4", "stor 0", "read 0", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(9, "NeedsNumber for cell 0"),
                  {Move::Abort, "Aborted"},
                  Answer("5", "Aborted")},
                 {"0: data 4\t<AC> = 4", "1: stor 0", kEnd},
                 2, // on the read, which never finished
                 3,
                 {4}},
        Scenario{"AbortFlagDuringAReadEndsTheRunOnceAnswered",
                 {"read 0", "data 2", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(9, "NeedsNumber for cell 0"),
                  {Move::AbortFlag, "NeedsNumber for cell 0"},
                  Answer("6", "Aborted")},
                 {kPrompt + "6", kEnd},
                 1,
                 1,
                 {6}},
        Scenario{
            "AbortWhilePaused",
            {"data 1", "data 2", "end."},
            {1},
            {{Move::Start, "Running"}, Slice(9, "Paused at stop line"), {Move::Abort, "Aborted"}},
            {"0: data 1\t<AC> = 1", kEnd},
            1,
            1,
            {}},
        Scenario{"AbortFlagWhilePausedEndsAtResume",
                 {"data 1", "data 2", "end."},
                 {1},
                 {{Move::Start, "Running"},
                  Slice(9, "Paused at stop line"),
                  {Move::AbortFlag, "Paused at stop line"},
                  {Move::Resume, "Aborted"}},
                 {"0: data 1\t<AC> = 1", kEnd},
                 1,
                 1,
                 {}},
        Scenario{"StepBackAfterASlice",
                 {"data 4", "stor 0", "data 9", "stor 0", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(4, "Running"),
                  {Move::StepBack, "Paused after step back"},
                  {Move::StepBack, "Paused after step back"},
                  {Move::Resume, "Running"},
                  Slice(1, "Running"),
                  Slice(9, "Ended")},
                 {"0: data 4\t<AC> = 4", "1: stor 0", "2: data 9\t<AC> = 9", "3: stor 0", kEnd},
                 5,
                 4,
                 {9}},
        Scenario{"StepBackOverAReadRemovesItsLineAndAsksAgain",
                 {"read 1", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(9, "NeedsNumber for cell 1"),
                  Answer("8", "Running"),
                  {Move::StepBack, "Paused after step back"},
                  {Move::Resume, "Running"},
                  Slice(9, "NeedsNumber for cell 1"),
                  Answer("2", "Running"),
                  Slice(9, "Ended")},
                 {kPrompt + "2", kEnd},
                 2,
                 1,
                 {0, 2}},
        Scenario{"StepBackAfterTheEnd",
                 {"data 3", "push", "end."},
                 {},
                 {{Move::Start, "Running"},
                  Slice(9, "Ended"),
                  {Move::StepBack, "Paused after step back"},
                  {Move::Resume, "Running"},
                  Slice(9, "Ended")},
                 {"0: data 3\t<AC> = 3", "1: push\t<AC> = 3", kEnd},
                 3,
                 2,
                 {3, 0}},
        Scenario{"StepsAndAStepsRead",
                 {"", "data 1", "read 0", "end."},
                 {},
                 {{Move::Step, "Paused after step"},
                  {Move::Step, "NeedsNumber for cell 0"},
                  {Move::Resume, "NeedsNumber for cell 0"},
                  Answer("12", "Paused after step"),
                  {Move::Step, "Ended"},
                  {Move::Step, "Ended"}},
                 {"1: data 1\t<AC> = 1", kPrompt + "12", kEnd},
                 3, // a step sequence ended by end. stays on it
                 2,
                 {12}},
        Scenario{"StepThenRunOn",
                 {"data 1", "data 2", "end."},
                 {0},
                 {{Move::Step, "Paused after step"}, {Move::Resume, "Running"}, Slice(9, "Ended")},
                 {"0: data 1\t<AC> = 1", "1: data 2\t<AC> = 2", kEnd},
                 3,
                 2,
                 {}},
        Scenario{"Failure",
                 {"data 7", "div/ 1", "print nie"},
                 {},
                 {{Move::Start, "Running"}, Slice(1000000, "Failed"), Slice(1, "Failed")},
                 {"0: data 7\t<AC> = 7", "Fehler: Division durch 0. Programm angehalten.", kEnd},
                 2,
                 2,
                 {}},
        Scenario{"EndAndPastTheLastLine",
                 {"goto 2", "end.", "print da"},
                 {},
                 {{Move::Slice, "Idle", 5},
                  {Move::Start, "Running"},
                  Slice(2, "Ended"),
                  {Move::Start, "Running"},
                  Slice(1, "Running"),
                  Slice(1, "Ended")},
                 {"0: goto 2", "da", kEnd, "0: goto 2", "da", kEnd},
                 3,
                 2,
                 {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A front end's button handler may run inside a slice (from a hook that
// lets the window breathe): the request waits for the end of the line, as
// the flags do, instead of changing the state under the running loop.
TEST(SlicedRun, RequestsFromAHookWaitForTheEndOfTheLine) {
    // Each case holds a request made from inside the hook, the state expected after the slice and
    // the pointer expected then.
    struct Case {
        void (TQuarnelInterpreter::*Request)();
        const char* State;
        std::int32_t InstructionPointer;
    };
    for (const Case& c : {Case{&TQuarnelInterpreter::RequestPause, "Paused on request", 2},
                          Case{&TQuarnelInterpreter::RequestAbort, "Aborted", 2}}) {
        Machine m;
        m.In->SetSource(TTextLineList{"data 1", "data 2", "data 3", "end."});
        m.In->ProcessMessages = [&](TQuarnelInterpreter& sender) {
            // The hook sees the pointer already advanced, so 2 means two commands have run and the
            // third has not.
            if (sender.GetInstructionPointer() == 2) {
                (sender.*c.Request)();
            }
        };
        m.In->Start();
        // One slice with room for every line; the request must stop it after the line that was
        // running when it came.
        m.In->RunSlice(m, 100);
        EXPECT_EQ(m.State(), c.State);
        EXPECT_EQ(m.In->GetInstructionPointer(), c.InstructionPointer);
        EXPECT_EQ(m.In->GetExecutedCount(), 2u);
        // Two trace lines, plus the end line only when the status counts as ended, as it does for
        // an abort and not for a pause.
        EXPECT_EQ(m.Output.size(), 2u + (HasEnded(m.In->Status()) ? 1 : 0));
    }
}

// With the log on, changes are gathered per slice, and TakeChangedCells hands them over and
// empties the log. The two stores to cell 3 become one range. stor 5 and push then give 5 to 5 and
// 0 to 7, the whole eight-cell stack.
TEST(SlicedRun, CellLogNamesWhatTheSliceChanged) {
    Machine m;
    m.In->SetSource(TTextLineList{"data 1", "stor 3", "stor 3", "stor 5", "push", "end."});
    m.In->SetCellLog(true);
    m.In->Start();
    m.In->RunSlice(m, 3);
    EXPECT_EQ(m.In->TakeChangedCells(), (std::vector<TStackChange>{{3, 3}}));
    EXPECT_TRUE(m.In->TakeChangedCells().empty());
    m.In->RunSlice(m, 9);
    EXPECT_EQ(m.In->TakeChangedCells(), (std::vector<TStackChange>{{5, 5}, {0, 7}}));
    m.In->SetCellLog(false);
    m.In->Start();
    m.In->RunSlice(m, 9);
    EXPECT_TRUE(m.In->TakeChangedCells().empty());
}

TEST(SlicedRun, CellLogFoldsALongSliceIntoOneRange) {
    TCellLog log;
    // Adds kMaxRanges single cells two apart, 10, 12 and so on, so no two touch or merge.
    for (std::int32_t cell = 10; cell < 10 + 2 * static_cast<std::int32_t>(TCellLog::kMaxRanges);
         cell += 2) {
        log.Add({cell, cell});
    }
    // One range beyond kMaxRanges separate ones folds the log into a single range from the lowest
    // to the highest cell.
    log.Add({4, 4});
    // The highest cell the loop added, two below the loop's limit.
    const std::int32_t last = 10 + 2 * static_cast<std::int32_t>(TCellLog::kMaxRanges) - 2;
    EXPECT_EQ(log.Take(), (std::vector<TStackChange>{{4, last}}));
}

} // namespace
} // namespace quarnel
