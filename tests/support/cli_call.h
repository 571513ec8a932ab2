#pragma once
// Calls the runner in-process, with the given standard input, and keeps
// what it wrote.

#include "cli_commands.h"

#include <sstream>
#include <string>
#include <vector>

namespace quarnel::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult Cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::Main(args, in, out, err);
    return {code, out.str(), err.str()};
}

} // namespace quarnel::test
