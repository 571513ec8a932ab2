#include "run/run_state.h"

namespace quarnel {

TRunActions RunActionsFor(TRunState state) {
    switch (state) {
    //                       Run    Test   Step   Abort  Cont.  Cursor Pause
    case TRunState::Idle:
        return {true, true, true, false, false, true, false};
    case TRunState::Running:
        return {false, false, false, true, false, false, true};
    case TRunState::StepExecuting:
        return {false, false, false, true, false, false, false};
    case TRunState::StepPaused:
        return {false, false, true, true, true, true, false};
    case TRunState::StepRefused:
        // The sequence still holds its copy, but nothing runs that could be
        // aborted; a Run starts over on the current text.
        return {true, true, true, false, false, false, false};
    }
    return {true, true, true, false, false, true, false};
}

} // namespace quarnel
