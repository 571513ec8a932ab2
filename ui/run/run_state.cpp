#include "run/run_state.h"

namespace quarnel {

TRunActions RunActionsFor(TRunState state) {
    switch (state) {
    case TRunState::Idle:
        return {true, true, true, false};
    case TRunState::Running:
    case TRunState::StepExecuting:
        return {false, false, false, true};
    case TRunState::StepPaused:
        return {false, false, true, true};
    case TRunState::StepRefused:
        // The sequence still holds its copy, but nothing runs that could be
        // aborted; a Run starts over on the current text.
        return {true, true, true, false};
    }
    return {true, true, true, false};
}

} // namespace quarnel
