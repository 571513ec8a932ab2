#include "syntax_file_location.h"

#include "text1252.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef QUARNEL_SYSCONFDIR
#define QUARNEL_SYSCONFDIR "/etc"
#endif

namespace quarnel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "Syntax.ini";
constexpr const char* kFolderName = "quarnel32";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_CONFIG_HOME counts only when it is an absolute path; otherwise
// the standard says ~/.config.
std::string UserConfigDir() {
    const std::string configHome = Environment("XDG_CONFIG_HOME");
    if (!configHome.empty() && configHome.front() == '/') {
        return configHome;
    }
    const std::string home = Environment("HOME");
    return home.empty() ? std::string() : home + "/.config";
}

std::string Join(const std::string& dir, const char* name) {
    if (dir.empty() || dir.back() == '/') {
        return dir + name;
    }
    return dir + '/' + name;
}

// A folder on the way that the user may not enter hides whether the file is
// there at all (a config folder on a shared machine that belongs to
// someone else): the file is not the user's, so the next place counts.
bool CannotBeSeen(const std::error_code& ec) {
    return ec == std::errc::permission_denied || ec == std::errc::not_a_directory ||
           ec == std::errc::no_such_file_or_directory;
}

} // namespace

TSyntaxSearchPlaces SyntaxSearchPlaces(const std::string& executableDir) {
    return {executableDir, UserConfigDir(), QUARNEL_SYSCONFDIR};
}

std::vector<std::string> SyntaxFileCandidates(const TSyntaxSearchPlaces& places) {
    std::vector<std::string> candidates;
    if (!places.ExecutableDir.empty()) {
        candidates.push_back(Join(places.ExecutableDir, kFileName));
    }
    for (const std::string* dir : {&places.UserConfigDir, &places.SystemConfigDir}) {
        if (!dir->empty()) {
            candidates.push_back(Join(Join(*dir, kFolderName), kFileName));
        }
    }
    return candidates;
}

std::string FindSyntaxFile(const TSyntaxSearchPlaces& places) {
    for (const std::string& candidate : SyntaxFileCandidates(places)) {
        std::error_code ec;
        if (fs::status(candidate, ec).type() != fs::file_type::not_found && !CannotBeSeen(ec)) {
            return candidate;
        }
    }
    return {};
}

std::string SyntaxFileNote(const std::string& syntaxFile) {
    if (syntaxFile.empty()) {
        return "Befehlssatz: eingebaute Standardwerte (keine Syntax.ini gefunden)";
    }
    return "Befehlssatz aus " + Utf8ToCp1252(syntaxFile).value_or(syntaxFile);
}

} // namespace quarnel
