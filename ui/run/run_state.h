#pragma once
// The states a run of the workbench goes through, and which run commands each
// state allows. The run control holds the one value and changes it in one
// place; every enabled state of the run commands follows from it through
// RunActionsFor, at start as after every change. A new state is one more
// row there.

#include <cstdint>

namespace quarnel {

enum class TRunState : std::uint8_t {
    Idle,           // nothing to go on with, nor back into
    Ended,          // a run or step sequence ended; Schritt zurück leads back into it
    Running,        // a run at full speed
    RunningAtTempo, // a run that shows every command at the chosen tempo
    Replaying,      // a test case's run, its numbers typed in by the window
    ReadingNumber,  // a run waits for the number typed at its prompt
    Stepping,       // one Step executes, a prompt of its own included
    PausedAfterStep,
    PausedAtBreakpoint, // before a breakpoint or the line of Bis Cursor ausführen
    PausedByRequest,    // Anhalten
    PausedAfterStepBack,
    PausedAtStart, // paused with no executed command to go back to
    StepRefused,   // a paused sequence's Step or Fortsetzen failed the syntax test
    Closing,       // the window closes; the run was stopped
};

struct TRunActions {
    bool Run;
    bool CheckSyntax; // Syntaxtest
    bool Step;
    bool Abort;
    bool Continue;    // Fortsetzen
    bool RunToCursor; // Bis Cursor ausführen
    bool Pause;       // Anhalten
    bool StepBack;    // Schritt zurück
    bool Test;        // Testen
};

TRunActions RunActionsFor(TRunState state);

// True while a run or a step sequence has begun and not ended, paused or
// refused included: the interpreter's copy of the source and its instruction
// pointer belong to it.
bool InProgress(TRunState state);

// True while a command or a run executes or waits for a number: the state
// moves on by itself or by the prompt, not by a run command.
bool Executing(TRunState state);

// One of the paused states: between two commands of a sequence.
bool IsPaused(TRunState state);

} // namespace quarnel
