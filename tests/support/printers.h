#pragma once
// Readable failure output for the core types.

#include "command.h"

#include <ostream>

namespace quarnel {

inline void PrintTo(const TCommand& command, std::ostream* os) {
    *os << "TCommand{kind " << int(command.Kind) << ", value " << command.Value << ", text \""
        << command.Text << "\"}";
}

} // namespace quarnel
