#pragma once
// The state of a run driven in slices, in one place. Every caller (the
// window, the browser page, tests) follows this one value instead of keeping
// flags of its own.
//
//   SetSource --> Idle -- Start() --> Running <-- RunSlice(n): n lines run
//                  |                   ^  |
//                  |                   |  +-- a read --> NeedsNumber
//                  |                   |  |     AnswerRead / ProvideNumber: the read
//                  |                   |  |     ends, the run goes on (to Running, or
//                  |          Resume() |  |     to Paused after a step's read)
//                  |                   |  v
//                  +-- StepSlice --> Paused <-- a stop line, RequestPause, RestoreStep,
//                                               StepSlice (one command done)
//
//   From Running, Paused or NeedsNumber, the run ends as
//     Ended    end. ran, or the run went past the last line
//     Failed   a command failed (its message is written)
//     Aborted  RequestAbort (at once), or AbortRequested after a line
//   and OnProgramEnd fires once.
//
// Ended, Failed and Aborted are left only by Start() or SetSource() (to
// Idle), and by RestoreStep, which pauses before the undone command. A call
// that does not fit the state changes nothing and returns the state as it
// is, so a timer that keeps calling RunSlice while the run is paused or waits
// for a number does no harm.

#include <cstdint>

namespace quarnel {

enum class TRunStatus : std::uint8_t {
    Idle,        // no run or step since the source was set
    Running,     // the last slice used its budget; the next RunSlice goes on
    NeedsNumber, // a read waits for AnswerRead or ProvideNumber
    Paused,      // between two commands; PauseCause() tells why
    Ended,       // end. ran, or the run went past the last line
    Failed,      // a command failed; the run has ended
    Aborted,     // the run was aborted; it has ended
};

// Why a run is paused. Resume() and StepSlice() go on from any of them.
enum class TPauseCause : std::uint8_t {
    None,     // not paused
    StopLine, // before a stop line (a breakpoint)
    Request,  // RequestPause or PauseRequested
    Step,     // one step is done
    StepBack, // RestoreStep undid a command
};

// The prompt a read writes before the number typed at it, on one line.
inline constexpr const char* kNumberPrompt = "Bitte geben Sie eine Zahl ein: ";

// Whether a run in this state has ended: OnProgramEnd has fired for it.
constexpr bool HasEnded(TRunStatus status) {
    return status == TRunStatus::Ended || status == TRunStatus::Failed ||
           status == TRunStatus::Aborted;
}

} // namespace quarnel
