/*
 * Runs one test case on its own interpreter and reduces the run to a result: how it ended, the
 * first difference from what the case expects, and a bounded copy of the compared lines. RunCase
 * makes a TCaseConsole the line sink and a TCaseMachine that also reports printed and written
 * values to that console; inputs, step counting and the program end go through callbacks set
 * before Execute. Every compared line passes through TLineComparison::Take, which keeps only the
 * first difference and a capped excerpt. After the run the ending is checked first, then the
 * lines, then cells and accumulator, so a message names exactly one difference.
 */
#include "case_run.h"

#include "number_syntax.h"
#include "quarnel_interpreter.h"
#include "run_status.h"
#include "text1252.h"

#include <algorithm>

namespace quarnel {

namespace {

// Puts the text between the two quote characters every message uses, with no escaping of quotes
// inside it.
std::string Quoted(std::string_view text) {
    return "\x84" + std::string(text) + "\x93";
}

// A line as a report shows it: at most `limit` bytes, and a note of the
// whole length when cut.
std::string Shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    // The note counts the whole original length: with limit 200, a 250-byte line becomes its first
    // 200 bytes plus a note naming 250.
    return std::string(text.substr(0, limit)) + "\x85 (gek\xFCrzt, " + std::to_string(text.size()) +
           " Zeichen)";
}

// The lines a case compares, taken as the program writes them: memory
// must not grow with the output, which an endless loop makes as long as
// the output limit allows, each line as long as a print can make it. What
// stays is the first difference and an excerpt for the side-by-side view.
class TLineComparison {
public:
    explicit TLineComparison(const TTestCase& testCase)
        : Case(testCase), KeptLines(testCase.Expected.size() + kExtraActualLines) {}

    void Take(std::string_view line) {
        const auto& expected = Case.Expected;
        // Seen counts every line taken, kept or not, so index is always the program's true line
        // number.
        const std::size_t index = Seen++;
        // A kept line is cut at kActualLineBytes or at the length of the expected line at that
        // index, whichever is larger, so an expected line longer than the default can be matched
        // whole in the view.
        const std::size_t width =
            std::max(kActualLineBytes, index < expected.size() ? expected[index].size() : 0);
        // Once a difference is recorded no further comparing is done, yet lines are still counted
        // and kept; a case with TCompareMode::None never records one.
        if (Case.Compare != TCompareMode::None && Difference.empty()) {
            const std::string got = NormalizeBlanks(line);
            if (index >= expected.size()) {
                Difference = Head(index) + "keine Zeile mehr, erhalten " +
                             Quoted(Shortened(got, kActualLineBytes));
            } else if (const std::string want = NormalizeBlanks(expected[index]); want != got) {
                // The expected line is shown in full; the actual line is cut no shorter than the
                // expected one, so both sides stay comparable.
                Difference = Head(index) + Quoted(want) + ", erhalten " +
                             Quoted(Shortened(got, std::max(kActualLineBytes, want.size())));
            }
        }
        // Lines past KeptLines are only counted, which keeps memory bounded however long the
        // program writes.
        if (Actual.size() < KeptLines) {
            Actual.push_back(Shortened(line, width));
        } else {
            ++LeftOut;
        }
    }

    // The first line that differs, or one the program did not write.
    std::string FirstDifference() const {
        // With no mismatch among the lines taken, fewer lines than expected is the difference: 3
        // expected and 2 equal lines seen reports the third expected line, since Head adds 1 to
        // the 0-based Seen.
        if (Difference.empty() && Seen < Case.Expected.size()) {
            return Head(Seen) + Quoted(NormalizeBlanks(Case.Expected[Seen])) +
                   ", erhalten keine Zeile mehr";
        }
        return Difference;
    }

    // Moves Actual out, so it is meant to be called once, after the run; the summary line comes
    // last and counts only the lines not kept.
    std::vector<std::string> TakeActual() {
        if (LeftOut > 0) {
            Actual.push_back("--- " + std::to_string(LeftOut) +
                             (LeftOut == 1 ? " weitere Zeile" : " weitere Zeilen") +
                             " nicht angezeigt ---");
        }
        return std::move(Actual);
    }

private:
    std::string Head(std::size_t index) const {
        // Rows are numbered from 1, and the label follows the case's compare mode.
        return (Case.Compare == TCompareMode::Transcript ? "Protokollzeile " : "Ausgabezeile ") +
               std::to_string(index + 1) + ": erwartet ";
    }

    // Held by reference: the test case must outlive this object and its TCaseConsole.
    const TTestCase& Case;
    const std::size_t KeptLines;
    std::size_t Seen = 0;
    std::string Difference;
    std::vector<std::string> Actual;
    std::uint64_t LeftOut = 0;
};

// The console of one case. It passes the lines the case compares on and
// keeps the last console line, which names the failure when a command fails.
class TCaseConsole : public TLineSink {
public:
    explicit TCaseConsole(const TTestCase& testCase) : Case(testCase), Lines(testCase) {}

    // Every console line, prompts and echoed inputs included, goes to the transcript comparison
    // and replaces LastLine.
    void Add(std::string_view text) override {
        Transcript(text);
        LastLine.assign(text);
    }

    // Takes a line only for a transcript case; the program-end marker comes through here directly
    // so it never becomes LastLine.
    void Transcript(std::string_view text) {
        if (Case.Compare == TCompareMode::Transcript) {
            Lines.Take(text);
        }
    }

    // A line of the program's own output; false once the limit is passed.
    bool Output(std::string_view text) {
        // The counter rises before the check, so with limit 10000 the 10001st output line sets the
        // flag and is not taken. Lines of an output case and of a case comparing nothing are both
        // taken, the latter only for the excerpt.
        if (++OutputLines > Case.OutputLimit) {
            OutputLimitReached = true;
            return false;
        }
        if (Case.Compare != TCompareMode::Transcript) {
            Lines.Take(text);
        }
        return true;
    }

    // Public so RunCase can read the comparison, the last line and the limit flag after the run.
    const TTestCase& Case;
    TLineComparison Lines;
    std::string LastLine;
    bool OutputLimitReached = false;

private:
    std::int64_t OutputLines = 0;
};

// The interpreter with the two commands that make up a program's output
// reported to the case's console as well.
class TCaseMachine final : public TQuarnelInterpreter {
public:
    TCaseMachine(TSyntax& syntax, TCaseConsole& console)
        : TQuarnelInterpreter(nullptr, syntax), Console(console) {}

    bool DoPrint(TLineSink& output, const std::string& text) override {
        // The base command runs first; only a successful print counts as output, and passing the
        // limit asks the machine to stop after the current line.
        const bool result = TQuarnelInterpreter::DoPrint(output, text);
        if (result && !Console.Output(text)) {
            RequestAbortAfterLine();
        }
        return result;
    }

    bool DoWriteInt(TLineSink& output, std::int32_t n) override {
        const bool result = TQuarnelInterpreter::DoWriteInt(output, n);
        // n is used as a stack index: the line reported is the value of cell n, read after the
        // base command has run.
        if (result && !Console.Output(std::to_string(GetStack().GetItem(n)))) {
            RequestAbortAfterLine();
        }
        return result;
    }

private:
    TCaseConsole& Console;
};

// The last console line is quoted only for a failure and only when it starts with "Fehler"; the
// expected side passes an empty lastLine, so it never gets a quote.
std::string EndingText(TEnding ending, const TTestCase& testCase, const std::string& lastLine) {
    switch (ending) {
    case TEnding::Normal:
        return "normales Ende";
    case TEnding::Failure:
        return lastLine.starts_with("Fehler") ? "Abbruch mit Fehler " + Quoted(lastLine)
                                              : "Abbruch mit Fehler";
    case TEnding::StepLimit:
        return "Schrittgrenze (" + std::to_string(testCase.StepLimit) + " Schritte)";
    case TEnding::OutputLimit:
        return "Ausgabegrenze";
    }
    return {};
}

// Cells are checked in the order the test file lists them and the first mismatch is returned; an
// index at or beyond the stack's count is reported rather than read.
std::string FirstStateDifference(const TTestCase& testCase, const TQuarnelInterpreter& machine) {
    const TQuarnelStack& stack = machine.GetStack();
    for (const auto& [index, value] : testCase.Cells) {
        const std::string head =
            "Zelle " + std::to_string(index) + ": erwartet " + std::to_string(value);
        if (index >= stack.Count()) {
            return head + ", aber der Stack hat nur " + std::to_string(stack.Count()) + " Zellen";
        }
        if (stack.GetItem(index) != value) {
            return head + ", erhalten " + std::to_string(stack.GetItem(index));
        }
    }
    // The accumulator is checked only when the case names one, and only after every cell matched.
    if (testCase.Accumulator && *testCase.Accumulator != machine.GetAccumulator()) {
        return "Akku: erwartet " + std::to_string(*testCase.Accumulator) + ", erhalten " +
               std::to_string(machine.GetAccumulator());
    }
    return {};
}

} // namespace

// Blanks and TABs collapse to one space and the result has no leading blank: "a \t  b" becomes "a
// b".
std::string NormalizeBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : TrimView(text)) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank) {
            result.push_back(c);
        } else if (!result.empty() && result.back() != ' ') {
            result.push_back(' ');
        }
    }
    return result;
}

bool RowDiffers(const TTestCase& testCase, const std::vector<std::string>& actual,
                std::size_t row) {
    const std::vector<std::string>& expected = testCase.Expected;
    // A row present on only one side counts as differing, just as a missing or extra line fails
    // the case.
    return testCase.Compare != TCompareMode::None &&
           (row >= expected.size() || row >= actual.size() ||
            NormalizeBlanks(expected[row]) != NormalizeBlanks(actual[row]));
}

TCaseResult RunCase(const TTextLineList& program, TSyntax& syntax, const TTestCase& testCase) {
    TCaseConsole console(testCase);
    TCaseMachine machine(syntax, console);
    // Inputs are handed out in the order the prompts ask for them.
    std::size_t nextInput = 0;
    machine.OnReadInt = [&](TQuarnelInterpreter&, std::int32_t& value) {
        // Too few inputs: the prompt gets an empty line, as on the console.
        if (nextInput >= testCase.Inputs.size()) {
            console.Add(kNumberPrompt);
            value = 0;
            return;
        }
        const std::string& typed = testCase.Inputs[nextInput++];
        console.Add(kNumberPrompt + typed);
        // A typed value that does not parse reads as 0.
        value = ParseNumber(typed).value_or(0);
    };
    std::int64_t steps = 0;
    machine.ProcessMessages = [&](TQuarnelInterpreter& sender) {
        // Each call counts as one step; with limit 100000 the abort is requested on the 100000th
        // call.
        if (++steps >= testCase.StepLimit) {
            sender.RequestAbortAfterLine();
        }
    };
    // Not a console line of its own for LastLine: that names the failure.
    machine.OnProgramEnd = [&](TQuarnelInterpreter&) {
        console.Transcript("--- Programmende ---");
    };
    machine.SetSource(program);
    machine.Execute(console);

    TCaseResult result;
    switch (machine.GetEndReason()) {
    case TQuarnelInterpreter::TEndReason::Failure:
        result.Ending = TEnding::Failure;
        break;
    case TQuarnelInterpreter::TEndReason::Abort:
        // Abort is also what the output limit causes through RequestAbortAfterLine, which is why
        // the flag below overrides this ending.
        result.Ending = TEnding::StepLimit;
        break;
    case TQuarnelInterpreter::TEndReason::None:
    case TQuarnelInterpreter::TEndReason::End:
    case TQuarnelInterpreter::TEndReason::PastLastLine:
        result.Ending = TEnding::Normal;
        break;
    }
    if (console.OutputLimitReached) {
        result.Ending = TEnding::OutputLimit;
    }

    std::string difference;
    // Order of checks: the output limit always fails, then a wrong ending, then the compared
    // lines, then the machine state.
    if (result.Ending == TEnding::OutputLimit) {
        difference = "Ausgabegrenze erreicht: mehr als " + std::to_string(testCase.OutputLimit) +
                     " Ausgabezeilen";
    } else if (result.Ending != testCase.Ending) {
        difference = "Programmende: erwartet " + EndingText(testCase.Ending, testCase, {}) +
                     ", erhalten " + EndingText(result.Ending, testCase, console.LastLine);
    } else if (testCase.Compare != TCompareMode::None) {
        difference = console.Lines.FirstDifference();
    }
    // Cells and accumulator are compared only when nothing earlier differed, so at most one
    // difference is reported.
    if (difference.empty()) {
        difference = FirstStateDifference(testCase, machine);
    }
    result.Passed = difference.empty();
    if (!result.Passed) {
        result.Message = "Fall " + Quoted(testCase.Name) + ": " + difference;
    }
    // Filled for passed cases too, for the side-by-side view.
    result.Actual = console.Lines.TakeActual();
    return result;
}

} // namespace quarnel
