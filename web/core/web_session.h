#pragma once
// One workbench session for a front end that cannot block (the browser):
// the syntax in effect, the program, the machine with its run in slices,
// the console lines not yet taken and the step history. It follows the
// window's rules: the syntax test before every run and every step, the
// source copied at the start of a run or step sequence, registers and cells
// kept from run to run, "--- Programmende ---" and two empty lines after
// every end.

#include "console_buffer.h"
#include "line_text.h"
#include "quarnel_interpreter.h"
#include "step_history.h"
#include "submission.h"
#include "syntax.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::web {

// The window's error list shows at most this many messages, and so does the
// page.
inline constexpr std::uint64_t kMessageLimit = 10000;

struct TSyntaxTestResult {
    bool Passed = false;
    // The messages as the window's error list shows them, the success line
    // "--- keine Syntax-Fehler gefunden ---" included.
    std::vector<std::string> Messages;
};

class TWebSession {
public:
    // The built-in syntax and an empty program.
    TWebSession();

    // Reads the bytes of a Syntax.ini, or the built-in defaults when
    // `bytes` is null. A stack size the machine cannot have throws
    // TStackSizeError and leaves the session as it was. A new syntax means
    // a new machine (its stack size may differ), as a new start of the
    // window would.
    void LoadSyntax(const std::string* bytes);
    const TSyntax& Syntax() const { return *FSyntax; }
    // A set read elsewhere (an exercise's, from its test file) in effect,
    // with a new machine as LoadSyntax gives.
    void UseSyntax(const TSyntax& syntax);

    // The program's bytes in either encoding a program file may have; the
    // machine reads Windows-1252 lines.
    const TProgramFile& SetProgram(std::string_view bytes);

    const TSyntaxTestResult& SyntaxTest();

    // Runs the syntax test; when it passes, copies the program into the
    // machine with the stop lines and begins a run at line 0. Nothing runs
    // until RunSlice.
    bool Start(const std::vector<std::int32_t>& stopLines);
    TRunStatus RunSlice(std::uint64_t budget);
    // Runs until the run stops or about `milliseconds` have passed, however
    // fast the program runs: a page's worker must answer its page again
    // within a few milliseconds. At least a few lines run. The clock is read
    // every kCheckMilliseconds or so; the lines between two reads are learnt
    // from the pace so far, so a slice ends that much after the time at the
    // latest (unless the process itself is held up).
    TRunStatus RunFor(double milliseconds);
    static constexpr double kCheckMilliseconds = 0.2;
    // One command. Outside a run or step sequence this tests the syntax
    // first and starts a sequence on a pass; Refused() then tells a failed
    // test.
    TRunStatus Step();
    bool Refused() const { return FRefused; }
    // From a pause the run goes on in slices.
    TRunStatus Continue();
    void Pause();
    TRunStatus Abort();
    // The typed text (UTF-8) at the pending read's prompt.
    TRunStatus Answer(std::string_view typedUtf8);
    // Undoes the last command; false when there is nothing to undo. The
    // console lines it wrote are taken back: TakenBack() says how many of
    // them the page had already taken.
    bool StepBack();
    std::uint64_t TakenBack() const { return FTakenBack; }
    // Breakpoints of a run that is paused or about to continue.
    void SetStopLines(const std::vector<std::int32_t>& stopLines);

    // Whether a command of this machine has set a flag yet.
    bool FlagsWritten() const { return FMachine->FlagsWritten(); }
    // Whether StepBack has a command to undo.
    bool CanStepBack() const { return !FHistory.Empty(); }

    TRunStatus Status() const { return FMachine->Status(); }
    TQuarnelInterpreter& Machine() { return *FMachine; }
    TConsoleBuffer& Console() { return FConsole; }
    // The cell ranges written since the last call.
    std::vector<TStackChange> TakeChangedCells() { return FMachine->TakeChangedCells(); }
    // Whether the history is kept (it is by default, as in the window).
    void KeepHistory(bool keep);
    // Aborts a run or step sequence once it has passed `lines` lines, blank
    // ones included, as the runner's --max-steps does; 0 for no limit.
    void SetStepLimit(std::uint64_t lines);
    bool StepLimitReached() const { return FLimitReached; }

    // Grades the program as it is, each case on a fresh machine.
    TSubmissionResult Grade(const TTestFile& tests) const;

private:
    void InstallLineHook();
    // Tells the history that the command under way has finished its line.
    void LineDone();
    void MakeMachine(std::unique_ptr<TSyntax> syntax);
    bool BeginSequence();

    std::unique_ptr<TSyntax> FSyntax;
    std::unique_ptr<TQuarnelInterpreter> FMachine;
    TProgramFile FProgram;
    std::unique_ptr<TSyntaxTestResult> FTested; // for the program as it is
    TConsoleBuffer FConsole;
    TStepHistory FHistory;
    bool FKeepHistory = true;
    bool FRefused = false;
    std::uint64_t FStepLimit = 0;
    std::uint64_t FLinesPassed = 0;
    bool FLimitReached = false;
    std::uint64_t FTakenBack = 0;
    // Lines run between two clock reads in RunFor, at the pace seen last.
    std::uint64_t FLinesPerCheck = 1000;
};

} // namespace quarnel::web
