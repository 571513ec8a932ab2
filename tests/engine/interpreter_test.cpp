/*
 * Tests the blocking interpreter through Execute, Step and Continue. The Machine fixture writes
 * every event and output line into one log, so both content and order can be compared. Each test
 * loads a program with SetSource and clears what loading reported. It then runs the program and
 * checks the trace lines and what the run left behind: registers, cells, instruction pointer, end
 * reason and executed count. Registers and cells persist across loads, so SetCell prepares a cell
 * by running a one-line store before the real program is loaded.
 */
#include "quarnel_interpreter.h"

#include <gtest/gtest.h>

#include <climits>

namespace quarnel {
namespace {

using Log = std::vector<std::string>;

// An interpreter with every event and every output line written to one log,
// so both their contents and their order can be compared.
class Machine : public TLineSink {
public:
    // The stack size goes into the syntax before the interpreter is built, since construction
    // takes it. Each handler appends a short tag with the new value, so event order can be
    // compared as plain strings.
    explicit Machine(std::int32_t stackSize = 32) {
        Syntax.LoadDefaults();
        Syntax.StackSize = stackSize;
        Interpreter = std::make_unique<TQuarnelInterpreter>(nullptr, Syntax);
        auto& in = *Interpreter;
        in.OnAccumulatorChange = [this](auto&, std::int32_t v) {
            Events.push_back("AC " + std::to_string(v));
        };
        in.OnInstructionPointerChange = [this](auto&, std::int32_t v) {
            Events.push_back("IP " + std::to_string(v));
        };
        in.OnZeroFlagChange = [this](auto&, bool v) { Events.push_back(v ? "ZF 1" : "ZF 0"); };
        in.OnSignFlagChange = [this](auto&, bool v) { Events.push_back(v ? "SF 1" : "SF 0"); };
        in.OnProgramEnd = [this](auto& sender) {
            // Every end notification must come from this fixture's own interpreter.
            EXPECT_EQ(&sender, Interpreter.get());
            Events.push_back("END");
        };
        // Stack changes log only a bare tag, so tests can count and order them but never see which
        // cell changed.
        in.SetOnStackChange([this](TQuarnelStack&, TStackChange) { Events.push_back("STACK"); });
    }

    void Add(std::string_view text) override {
        Output.emplace_back(text);
        Events.push_back("OUT " + std::string(text));
    }

    // Loads the program and forgets what loading reported.
    TQuarnelInterpreter& Load(std::initializer_list<std::string> lines) {
        Interpreter->SetSource(TTextLineList(lines));
        Clear();
        return *Interpreter;
    }
    void Clear() {
        Events.clear();
        Output.clear();
    }
    bool Run(std::initializer_list<std::string> lines) { return Load(lines).Execute(*this); }
    std::int32_t Cell(std::int32_t i) const { return Interpreter->GetStack().GetItem(i); }
    // Puts a value into a cell through the machine itself, without events.
    void SetCell(std::int32_t i, std::int32_t v) {
        // Detaching the stack handler keeps the helper store from logging STACK. The value travels
        // through the accumulator, so SetCell also leaves the accumulator at v and the source
        // replaced; callers load their program or set the accumulator afterwards.
        const auto handler = Interpreter->GetOnStackChange();
        Interpreter->SetOnStackChange(nullptr);
        Interpreter->SetAccumulator(v);
        Interpreter->SetSource(TTextLineList{"stor " + std::to_string(i)});
        NullSink null;
        // The store's own trace line goes to a sink that drops it.
        Interpreter->Execute(null);
        Interpreter->SetOnStackChange(handler);
        // Drops the pointer, accumulator and end events of the helper run.
        Clear();
    }
    std::size_t Count(const std::string& event) const {
        // Counts exact matches only; for example, Count("END") is 1 after any single run that
        // ended, failed or ran past the end.
        return std::count(Events.begin(), Events.end(), event);
    }

    struct NullSink : TLineSink {
        void Add(std::string_view) override {}
    };

    TSyntax Syntax;
    std::unique_ptr<TQuarnelInterpreter> Interpreter;
    Log Events;
    Log Output;
};

TEST(Interpreter, EmptyProgram) {
    Machine m;
    auto& in = m.Load({});
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(m.Events, (Log{"IP 0", "END"}));
    m.Clear();
    EXPECT_FALSE(in.Step(m));
    EXPECT_EQ(m.Events, (Log{"END"}));
}

// Execute leaves the pointer one past end., at 1, while Step stops on end. itself. After
// reloading, each of two Steps reports the end, returns true and keeps the pointer at 0.
TEST(Interpreter, EndOnlyProgramRunsAndSteps) {
    Machine m;
    auto& in = m.Load({"end."});
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(in.GetInstructionPointer(), 1);
    EXPECT_EQ(m.Count("END"), 1u);
    in.SetSource(TTextLineList{"end."});
    for (int i = 0; i < 2; ++i) {
        m.Clear();
        EXPECT_TRUE(in.Step(m));
        EXPECT_EQ(m.Events, (Log{"END"}));
        EXPECT_EQ(in.GetInstructionPointer(), 0);
    }
}

// One program for the parameterised trace test: its lines, the exact output lines expected and
// what Execute must return. PrintTo names the case in failure messages.
struct TraceCase {
    const char* name;
    std::vector<std::string> program;
    Log output;
    bool result = true;
    friend void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }
};

class Traces : public testing::TestWithParam<TraceCase> {};

// The line list is built one line at a time and the load events are cleared. Exactly one end event
// is expected whether the run ended, failed or ran past the last line.
TEST_P(Traces, WriteExactlyTheseLines) {
    Machine m;
    TTextLineList program;
    for (const auto& line : GetParam().program) {
        program.Add(line);
    }
    m.Interpreter->SetSource(program);
    m.Clear();
    EXPECT_EQ(m.Interpreter->Execute(m), GetParam().result);
    EXPECT_EQ(m.Output, GetParam().output);
    EXPECT_EQ(m.Count("END"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, Traces,
    testing::Values(
        TraceCase{"EveryFormat",
                  {"data 7", "stor 2", "writ 2", "lade 2", "add+ 2", "sub- 2", "mul* 2", "div/ 2",
                   "push", "pop", "print  Hallo  Welt ", "end."},
                  {"0: data 7\t<AC> = 7", "1: stor 2", "2: writ 2\t<Stack[2]> = 7",
                   "3: lade 2\t<AC> = 7", "4: add+ 2\t<AC> = 14", "5: sub- 2\t<AC> = 7",
                   "6: mul* 2\t<AC> = 49", "7: div/ 2\t<AC> = 7", "8: push\t<AC> = 7",
                   "9: pop\t<AC> = 7", "Hallo  Welt"}},
        TraceCase{"JumpsAndLabels",
                  {"data -1", "stor 0", "add+ 0", "go.p :weg", "go.0 :weg", "goto :weg",
                   "print nie", ":weg", "end."},
                  {"0: data -1\t<AC> = -1", "1: stor 0", "2: add+ 0\t<AC> = -2", "5: goto 8"}},
        TraceCase{
            "JnsJumpsWhenSignClear",
            {"data 0", "stor 0", "add+ 0", "go.p 5", "print nie", "go.0 7", "print nie", "end."},
            {"0: data 0\t<AC> = 0", "1: stor 0", "2: add+ 0\t<AC> = 0", "3: go.p 5", "5: go.0 7"}},
        TraceCase{"GoSubAndRet",
                  {"goto :haupt", ":unter", "print in", "ret", ":haupt", "gosub :unter",
                   "print zurueck", "end."},
                  {"0: goto 5", "5: gosub 2", "in", "5: ret", "zurueck"}},
        TraceCase{"JumpPastTheEndIsNoFailure", {"goto 99", "print nie"}, {"0: goto 99"}},
        TraceCase{
            "RetOnFreshStackContinuesAtLineOne", {"ret", "print eins", "end."}, {"0: ret", "eins"}},
        TraceCase{"DivisionByZero",
                  {"data 5", "div/ 3", "print nie"},
                  {"0: data 5\t<AC> = 5", "Fehler: Division durch 0. Programm angehalten."},
                  false},
        TraceCase{
            "TruncatingDivision",
            {"data 2", "stor 0", "data -7", "div/ 0", "end."},
            {"0: data 2\t<AC> = 2", "1: stor 0", "2: data -7\t<AC> = -7", "3: div/ 0\t<AC> = -3"}},
        TraceCase{"MissingCellStopsWithAMessage",
                  {"lade 32", "print nie"},
                  {"Fehler: Die Stack-Zelle 32 gibt es nicht (g\xFCltig sind 0 bis 31). Programm "
                   "angehalten."},
                  false},
        TraceCase{"NegativeAddressStopsWithAMessage",
                  {"data -5", "push", "ret", "print nie"},
                  {"0: data -5\t<AC> = -5", "1: push\t<AC> = -5", "-5: ret",
                   "Fehler: Die Programmadresse -4 gibt es nicht. Programm angehalten."},
                  false},
        TraceCase{"WrappingIncrementIsANegativeAddress",
                  {"data $7FFFFFFF", "push", "ret"},
                  {"0: data 2147483647\t<AC> = 2147483647", "1: push\t<AC> = 2147483647",
                   "2147483647: ret",
                   "Fehler: Die Programmadresse -2147483648 gibt es nicht. Programm angehalten."},
                  false},
        TraceCase{"ReadWithoutHandlerFailsSilently", {"read 0", "print nie"}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Blank lines keep their addresses, so writ on the fourth line reports address 3.
TEST(Interpreter, WriteIntOnLineThree) {
    Machine m;
    m.SetCell(2, 7);
    EXPECT_TRUE(m.Run({"", "", "", "writ 2"}));
    EXPECT_EQ(m.Output, (Log{"3: writ 2\t<Stack[2]> = 7"}));
}

// With cell 0 at -5, 5 + -5 = 0. Each line reports the pointer, then the accumulator, then the
// output; arithmetic then adds the zero and sign flags. data reports no flag, and add+ logs no
// stack change.
TEST(Interpreter, ArithmeticEventOrderAndFlags) {
    Machine m;
    m.SetCell(0, -5);
    EXPECT_TRUE(m.Run({"data 5", "add+ 0", "data 3"}));
    EXPECT_EQ(m.Events, (Log{"IP 0", "AC 5", "OUT 0: data 5\t<AC> = 5", "IP 1", "AC 0",
                             "OUT 1: add+ 0\t<AC> = 0", "ZF 1", "SF 0", "IP 2", "AC 3",
                             "OUT 2: data 3\t<AC> = 3", "IP 3", "END"}));
    EXPECT_TRUE(m.Interpreter->GetZeroFlag());
    EXPECT_FALSE(m.Interpreter->GetSignFlag());
}

// Results wrap in 32 bits and division truncates toward zero. INT_MAX + 1 gives INT_MIN, 65536 *
// 65536 = 2^32 gives 0 and INT_MIN - 1 gives INT_MAX. -7 / 2 and 7 / -2 both give -3, and INT_MIN
// / INT_MIN gives 1.
TEST(Interpreter, WrapAroundArithmetic) {
    struct Case {
        std::int32_t ac, cell;
        const char* op;
        std::int32_t result;
        bool zero, sign;
    };
    const Case cases[] = {
        {INT_MAX, 1, "add+", INT_MIN, false, true},
        {65536, 65536, "mul*", 0, true, false},
        {INT_MIN, 1, "sub-", INT_MAX, false, false},
        {-7, 2, "div/", -3, false, true},
        {7, -2, "div/", -3, false, true},
        {INT_MIN, 2, "div/", -1073741824, false, true},
        {INT_MIN, INT_MIN, "div/", 1, false, false},
    };
    for (const auto& c : cases) {
        Machine m;
        m.SetCell(0, c.cell);
        // SetCell leaves the accumulator at the cell's value, so the real operand is set
        // afterwards.
        m.Interpreter->SetAccumulator(c.ac);
        EXPECT_TRUE(m.Run({std::string(c.op) + " 0"})) << c.op;
        EXPECT_EQ(m.Interpreter->GetAccumulator(), c.result) << c.op;
        EXPECT_EQ(m.Interpreter->GetZeroFlag(), c.zero) << c.op;
        EXPECT_EQ(m.Interpreter->GetSignFlag(), c.sign) << c.op;
    }
}

// INT_MIN / -1 has no 32-bit result. The command fails without writing any line and leaves the
// accumulator and the zero flag as set just before. Only the pointer moves, to 1, before the end.
TEST(Interpreter, QuotientThatDoesNotFitFailsWithoutAnyLine) {
    Machine m;
    m.SetCell(0, -1);
    m.Interpreter->SetAccumulator(INT_MIN);
    m.Interpreter->SetZeroFlag(true);
    m.Clear();
    EXPECT_FALSE(m.Run({"div/ 0", "print nie"}));
    EXPECT_TRUE(m.Output.empty());
    EXPECT_EQ(m.Events, (Log{"IP 0", "IP 1", "END"}));
    EXPECT_EQ(m.Interpreter->GetAccumulator(), INT_MIN);
    EXPECT_TRUE(m.Interpreter->GetZeroFlag());
}

TEST(Interpreter, JumpToLineZeroReportsMinusOneThenZero) {
    Machine m;
    auto& in = m.Load({"goto 0"});
    in.RequestAbortAfterLine(); // stop after the first line
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(m.Events, (Log{"IP 0", "OUT 0: goto 0", "IP -1", "IP 0", "END"}));
    EXPECT_FALSE(in.AbortPending());
}

TEST(Interpreter, AbortDuringARunFinishesTheLineThenEnds) {
    Machine m;
    auto& in = m.Load({":loop", "goto :loop"});
    int lines = 0;
    in.ProcessMessages = [&](TQuarnelInterpreter& sender) {
        if (++lines == 7) {
            sender.RequestAbortAfterLine();
        }
    };
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(lines, 7); // the blank label line counts too
    EXPECT_EQ(m.Output, Log(6, "1: goto 1"));
    EXPECT_EQ(m.Count("END"), 1u);
    EXPECT_FALSE(in.AbortPending());
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::Abort);
}

TEST(Interpreter, StepSequence) {
    Machine m;
    auto& in = m.Load({"", "data 1", "", "", "div/ 5", "print nie"});
    EXPECT_TRUE(in.Step(m));
    EXPECT_EQ(m.Events, (Log{"IP 1", "AC 1", "OUT 1: data 1\t<AC> = 1", "IP 2"}));
    m.Clear();
    EXPECT_FALSE(in.Step(m)); // skips two blank lines, then fails
    EXPECT_EQ(m.Events, (Log{"IP 3", "IP 4", "OUT Fehler: Division durch 0. Programm angehalten.",
                             "IP 5", "END"}));
}

// The step consumes the pending abort: nothing runs, only the end is reported, the pointer stays
// at 0 and the flag is cleared.
TEST(Interpreter, StepWithAbortRequestedRunsNothing) {
    Machine m;
    auto& in = m.Load({"data 1"});
    in.RequestAbortAfterLine();
    EXPECT_FALSE(in.Step(m));
    EXPECT_EQ(m.Events, (Log{"END"}));
    EXPECT_FALSE(in.AbortPending());
    EXPECT_EQ(in.GetInstructionPointer(), 0);
}

TEST(Interpreter, StepPastTheLastLineEndsTheSequence) {
    Machine m;
    auto& in = m.Load({"data 1", "", ":x"});
    EXPECT_TRUE(in.Step(m));
    m.Clear();
    EXPECT_FALSE(in.Step(m)); // the blanked label line is skipped first
    EXPECT_EQ(m.Events, (Log{"IP 2", "IP 3", "END"}));
}

// The handler gets the value preset to 0. The first call sets -42 and the second leaves it, so 0
// overwrites the 9 placed in cell 4. SetCell replaced the source, hence the reload; reads write no
// line.
TEST(Interpreter, ReadIntStoresWhatTheHandlerGivesAndZeroWhenItGivesNothing) {
    Machine m;
    auto& in = m.Load({"read 3", "read 4"});
    int asked = 0;
    in.OnReadInt = [&](TQuarnelInterpreter& sender, std::int32_t& value) {
        EXPECT_EQ(&sender, m.Interpreter.get());
        EXPECT_EQ(value, 0);
        if (++asked == 1) {
            value = -42;
        }
    };
    m.SetCell(4, 9);
    in.SetSource(TTextLineList{"read 3", "read 4"});
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m.Cell(3), -42);
    EXPECT_EQ(m.Cell(4), 0);
    EXPECT_TRUE(m.Output.empty());
}

// Loading keeps the accumulator, flags and cells and resets only the pointer. The sum 9 + 9 = 18
// stays, the zero flag stays clear from it and cell 1 still holds 9.
TEST(Interpreter, RegistersAndCellsCarryOverButTheRunStartsAtZero) {
    Machine m;
    EXPECT_TRUE(m.Run({"data 9", "stor 1", "add+ 1"}));
    auto& in = m.Load({"end."});
    EXPECT_EQ(in.GetAccumulator(), 18);
    EXPECT_EQ(in.GetInstructionPointer(), 0);
    EXPECT_FALSE(in.GetZeroFlag());
    EXPECT_EQ(m.Cell(1), 9);
}

TEST(Interpreter, FailedCommandLeavesTheAddressOnePastIt) {
    Machine m;
    EXPECT_FALSE(m.Run({"", "lade 99", "print nie"}));
    EXPECT_EQ(m.Interpreter->GetInstructionPointer(), 2);
    EXPECT_EQ(m.Interpreter->GetEndReason(), TQuarnelInterpreter::TEndReason::Failure);
}

TEST(Interpreter, ProcessMessagesRunsAfterEveryLine) {
    Machine m;
    auto& in = m.Load({"", "data 1", "", "end.", "print nie"});
    Log seen;
    in.ProcessMessages = [&](TQuarnelInterpreter& sender) {
        seen.push_back(std::to_string(sender.GetInstructionPointer()));
    };
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(seen, (Log{"1", "2", "3", "4"}));
}

// With no cells even push fails, naming cell 0 with its own message. A program that touches no
// cell still runs, and goto 3 steps over the blank line.
TEST(Interpreter, StackOfZeroCellsFailsEveryCellCommand) {
    Machine m(0);
    EXPECT_FALSE(m.Run({"push"}));
    EXPECT_EQ(m.Output, (Log{"Fehler: Die Stack-Zelle 0 gibt es nicht (der Stack hat keine "
                             "Zellen). Programm angehalten."}));
    EXPECT_TRUE(m.Run({"data 1", "goto 3", "", "end."})); // commands without cells still run
}

// Both a negative size and INT_MAX throw from the constructor.
TEST(Interpreter, ImpossibleStackSizeIsRefusedAtConstruction) {
    TSyntax syntax;
    syntax.LoadDefaults();
    syntax.StackSize = -1;
    EXPECT_THROW(TQuarnelInterpreter(nullptr, syntax), TStackSizeError);
    syntax.StackSize = INT_MAX;
    EXPECT_THROW(TQuarnelInterpreter(nullptr, syntax), TStackSizeError);
}

// The fixture's syntax changes between runs, and the next load follows it. Case-insensitive
// matching accepts Data for DATA and the trace writes data; with case sensitivity the trace keeps
// Lade as written.
TEST(Interpreter, TraceShowsTheMnemonicsAsStored) {
    Machine m;
    m.Syntax.Data = "DATA";
    EXPECT_TRUE(m.Run({"Data 1"}));
    EXPECT_EQ(m.Output, (Log{"0: data 1\t<AC> = 1"}));
    m.Syntax.CaseSensitive = true;
    m.Syntax.Load = "Lade";
    EXPECT_TRUE(m.Run({"Lade 0"}));
    EXPECT_EQ(m.Output, (Log{"0: Lade 0\t<AC> = 0"}));
}

// Breakpoints and pauses: a run stops before a stop line or after the line
// it was asked to pause on, without ending the program, and Continue goes on
// from there with the same copy of the source.
TEST(Interpreter, RunStopsBeforeStopLinesAndContinueGoesOn) {
    Machine m;
    // A loop counting cell 0 down from 3; line 3 runs once per pass.
    auto& in = m.Load({"data 3", "stor 0", "data 1", "stor 1", "lade 0", "sub- 1", "stor 0",
                       "go.0 9", "goto 4", "end."});
    in.SetStopLines({6, 99, -1}); // lines that do not exist are ignored
    std::vector<std::int32_t> cellsAtStops;
    EXPECT_TRUE(in.Execute(m));
    // The bound of 10 stops a pause that never clears from looping forever. At each stop the end
    // has not fired yet.
    for (int pauses = 0; in.Paused() && pauses < 10; ++pauses) {
        EXPECT_EQ(in.GetInstructionPointer(), 6);
        EXPECT_EQ(in.NextCommandLine(), 6);
        EXPECT_EQ(m.Count("END"), 0u);
        cellsAtStops.push_back(m.Cell(0));
        EXPECT_TRUE(in.Continue(m));
    }
    EXPECT_EQ(cellsAtStops, (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::End);
    EXPECT_EQ(m.Count("END"), 1u);
    EXPECT_EQ(m.Cell(0), 0);
    // 4 set-up commands, 3 passes of 5 and the last jz.
    EXPECT_EQ(in.GetExecutedCount(), 4u + 3u * 5u - 1u);
}

TEST(Interpreter, StopLinesApplyFromTheFirstLineAndGoWithANewSource) {
    Machine m;
    auto& in = m.Load({"data 1", "data 2"});
    in.SetStopLines({0});
    EXPECT_TRUE(in.Execute(m));
    EXPECT_TRUE(in.Paused());
    EXPECT_TRUE(m.Output.empty()); // stopped before line 0 ran
    in.SetSource(TTextLineList{"data 1", "data 2"});
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::PastLastLine);
    EXPECT_EQ(in.GetAccumulator(), 2);
}

TEST(Interpreter, PauseRequestStopsAfterTheCurrentLine) {
    Machine m;
    auto& in = m.Load({"data 1", "", "data 2", "end."});
    in.ProcessMessages = [](TQuarnelInterpreter& sender) { sender.RequestPauseAfterLine(); };
    EXPECT_TRUE(in.Execute(m));
    EXPECT_TRUE(in.Paused());
    EXPECT_FALSE(in.PausePending());
    EXPECT_EQ(in.GetInstructionPointer(), 1);
    EXPECT_EQ(in.NextCommandLine(), 2); // past the blank line
    EXPECT_EQ(m.Output, (Log{"0: data 1\t<AC> = 1"}));
    in.ProcessMessages = nullptr;
    EXPECT_TRUE(in.Continue(m));
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::End);
    EXPECT_EQ(in.GetAccumulator(), 2);
    EXPECT_EQ(in.GetExecutedCount(), 2u);
}

// An abort requested while paused makes Continue run nothing, report only the end, return true and
// clear the request.
TEST(Interpreter, ContinueAfterAnAbortRunsNothing) {
    Machine m;
    auto& in = m.Load({"data 1", "data 2"});
    in.SetStopLines({1});
    EXPECT_TRUE(in.Execute(m));
    in.RequestAbortAfterLine();
    m.Clear();
    EXPECT_TRUE(in.Continue(m));
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::Abort);
    EXPECT_EQ(m.Events, (Log{"END"}));
    EXPECT_FALSE(in.AbortPending());
}

// After the only line the run is past the end, so it ends instead of pausing and the pause request
// is dropped.
TEST(Interpreter, PauseOnTheLastLineEndsTheProgramInstead) {
    Machine m;
    auto& in = m.Load({"data 1"});
    in.RequestPauseAfterLine();
    EXPECT_TRUE(in.Execute(m));
    EXPECT_EQ(in.GetEndReason(), TQuarnelInterpreter::TEndReason::PastLastLine);
    EXPECT_FALSE(in.PausePending()); // not left over for the next run
    EXPECT_EQ(m.Count("END"), 1u);
}

TEST(Interpreter, CurrentLineNamesTheFailedCommand) {
    Machine m;
    auto& in = m.Load({"data 1", "", "div/ 5", "data 2"});
    EXPECT_FALSE(in.Execute(m));
    EXPECT_EQ(in.GetCurrentLine(), 2);
    EXPECT_EQ(in.GetInstructionPointer(), 3);
    EXPECT_EQ(in.GetExecutedCount(), 2u);
}

} // namespace
} // namespace quarnel
