#pragma once
// The states a run of the workbench goes through, and which run commands each
// state allows. Every enabled state of Run, Syntaxtest, Step, Abort and Testen
// follows from the state alone; a new state is one more row in RunActionsFor.

namespace quarnel {

enum class TRunState {
    Idle,
    Running,       // a whole run, until its end
    StepExecuting, // inside one press of Step
    StepPaused,    // a step sequence between two presses, or a run stopped
                   // at a breakpoint or by Anhalten
    StepRefused,   // a Step inside a sequence whose syntax test failed
};

struct TRunActions {
    bool Run;
    bool CheckSyntax;
    bool Step;
    bool Abort;
    bool Continue;    // Fortsetzen
    bool RunToCursor; // Bis Cursor ausführen
    bool Pause;       // Anhalten
    // Testing replays a case as a run, so it is allowed exactly when Run is.
    bool Test() const { return Run; }
};

TRunActions RunActionsFor(TRunState state);

// True while a run or a step sequence is in progress: the interpreter's copy
// of the source and its instruction pointer belong to it.
inline bool InProgress(TRunState state) {
    return state != TRunState::Idle;
}

} // namespace quarnel
