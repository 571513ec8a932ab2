#pragma once

#include <string>

namespace quarnel {

// The folder that holds the running executable, ending in a separator, or
// an empty text when the system does not tell.
std::string ExecutableDir();

} // namespace quarnel
