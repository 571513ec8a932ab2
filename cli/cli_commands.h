#pragma once

#include "quarnel_checker.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quarnel {
class TFileError;
}

namespace quarnel::cli {

// Exit codes of the runner; graders rely on them.
enum ExitCode : int {
    kOk = 0,
    kFailed = 1,     // the syntax test failed
    kUsage = 2,      // bad arguments or an unreadable file
    kRunError = 3,   // a command failed during the run
    kStepLimit = 4,  // --max-steps stopped the run
    kInternal = 5,   // an unexpected failure inside the runner (out of memory, ...)
    kWriteError = 6, // standard output or standard error could not be written
};

// The syntax test writes at most this many messages, then one line saying
// how many more there were; `test` keeps as many per submission.
inline constexpr std::uint64_t kMessageLimit = kSyntaxMessageLimit;

// The message of a file that cannot be read, UTF-8: the file name is the
// system's own, already UTF-8.
std::string FileErrorText(const TFileError& error);

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err);

} // namespace quarnel::cli
