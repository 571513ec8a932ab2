#pragma once
// quarnel32-cli test: grades programs against a teacher's test file.

#include <ostream>
#include <string>
#include <vector>

namespace quarnel::cli {

// True when the arguments name the test command, wherever options stand.
bool IsTestCommand(const std::vector<std::string>& args);

// Exit code 0 when every program passed every case, 1 when some failed,
// 2 for a usage error or an exercise that cannot be used (its test file
// unreadable or malformed, the mnemonic set it brings unusable). Everything
// else (a bad syntax file of --syntax or the lookup, a failed write, memory
// running out) is thrown, for Main to tell as for every command.
int RunTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace quarnel::cli
