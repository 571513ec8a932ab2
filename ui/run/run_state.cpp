#include "run/run_state.h"

namespace quarnel {

TRunActions RunActionsFor(TRunState state) {
    // Testen replays a case as a run, so it goes with Ausführen.
    // clang-format off
    switch (state) {
    //                                   Run    Syntax Step   Abort  Cont.  Cursor Pause  Back   Testen
    case TRunState::Idle:            return {true,  true,  true,  false, false, true,  false, false, true};
    case TRunState::Ended:           return {true,  true,  true,  false, false, true,  false, true,  true};
    case TRunState::Running:
    case TRunState::RunningAtTempo:
    case TRunState::Replaying:
    case TRunState::ReadingNumber:   return {false, false, false, true,  false, false, true,  false, false};
    case TRunState::Stepping:        return {false, false, false, true,  false, false, false, false, false};
    case TRunState::PausedAfterStep:
    case TRunState::PausedAtBreakpoint:
    case TRunState::PausedByRequest:
    case TRunState::PausedAfterStepBack:
                                     return {false, false, true,  true,  true,  true,  false, true,  false};
    case TRunState::PausedAtStart:   return {false, false, true,  true,  true,  true,  false, false, false};
    // The sequence still holds its copy, but nothing runs that could be
    // aborted; a Run starts over on the current text.
    case TRunState::StepRefused:     return {true,  true,  true,  false, false, false, false, true,  true};
    case TRunState::Closing:         return {false, false, false, false, false, false, false, false, false};
    }
    // clang-format on
    return {false, false, false, false, false, false, false, false, false};
}

bool InProgress(TRunState state) {
    return state != TRunState::Idle && state != TRunState::Ended && state != TRunState::Closing;
}

bool Executing(TRunState state) {
    switch (state) {
    case TRunState::Running:
    case TRunState::RunningAtTempo:
    case TRunState::Replaying:
    case TRunState::ReadingNumber:
    case TRunState::Stepping:
        return true;
    default:
        return false;
    }
}

bool IsPaused(TRunState state) {
    switch (state) {
    case TRunState::PausedAfterStep:
    case TRunState::PausedAtBreakpoint:
    case TRunState::PausedByRequest:
    case TRunState::PausedAfterStepBack:
    case TRunState::PausedAtStart:
        return true;
    default:
        return false;
    }
}

} // namespace quarnel
