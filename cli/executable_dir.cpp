/*
 * Finds the running executable's folder from the /proc/self/exe link; gives an empty text when
 * unreadable.
 */
#include "executable_dir.h"

#include <filesystem>
#include <system_error>

namespace quarnel {

std::string ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return (exe.parent_path() / "").string();
}

} // namespace quarnel
