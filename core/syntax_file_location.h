#pragma once
// Where the syntax file is taken from. A copy beside the executable wins, so
// a portable or build-folder installation keeps its own instruction set;
// then a teacher's own file in the user's config folder; then the file the
// installation puts into the system's config folder; else the built-in
// defaults.

#include <string>
#include <vector>

namespace quarnel {

struct TSyntaxSearchPlaces {
    std::string ExecutableDir;   // ends in a separator; empty when unknown
    std::string UserConfigDir;   // $XDG_CONFIG_HOME or ~/.config; empty when unknown
    std::string SystemConfigDir; // the installation's sysconfdir, such as /etc
};

// The places for the executable in executableDir, the user's config folder
// taken from the environment, and the sysconfdir this program was built for.
TSyntaxSearchPlaces SyntaxSearchPlaces(const std::string& executableDir);

// The candidate files, in the order they are tried.
std::vector<std::string> SyntaxFileCandidates(const TSyntaxSearchPlaces& places);

// The first candidate that exists, or an empty text for the built-in defaults.
// A file that exists but cannot be read is still chosen, so reading it
// reports the problem instead of silently passing it over; one that cannot
// even be looked at (a folder on its path the user may not enter) is passed
// over like a missing one.
std::string FindSyntaxFile(const TSyntaxSearchPlaces& places);

// One line for the user that names the file in effect (Windows-1252).
std::string SyntaxFileNote(const std::string& syntaxFile);

} // namespace quarnel
