#pragma once
// Whole-file reading and writing with German error texts (Windows-1252) that
// name the file and the system's reason.

#include "system_reason.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarnel {

// what() is the whole message in Windows-1252. The file name is kept apart as
// the file system spells it (UTF-8 on Linux), because a name like "Ωmega.txt"
// has no Windows-1252 form: a screen or terminal shows it between Before()
// and After().
class TFileError : public std::runtime_error {
public:
    // reason: the system's reason, Windows-1252.
    TFileError(const std::string& path, bool writing, const std::string& reason);

    const std::string& Before() const { return FBefore; }
    const std::string& Path() const { return FPath; }
    const std::string& After() const { return FAfter; }

private:
    std::string FBefore;
    std::string FPath;
    std::string FAfter;
};

// Program and syntax files are small; anything bigger is refused before it
// can exhaust the memory, whatever it is (a huge file, /dev/zero, a pipe).
inline constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

// The whole file as bytes; nothing when no file of that name exists. A file
// that exists but cannot be read (no permission, a read error, more than
// kMaxFileBytes) throws TFileError, and so does everything that is not a
// regular file (a folder, a named pipe, a device such as /dev/zero, a
// socket): it is refused at once, without being opened.
std::optional<std::string> ReadFileIfExists(const std::string& path);

// As above, but a missing file is an error too.
std::string ReadFileBytes(const std::string& path);

// Throws the TFileError a read would throw when no file of that name exists.
void RequireExistingFile(const std::string& path);

// Writes into a temporary file beside the target and renames it over the
// target only once every byte is on disk, so a failed write never destroys
// the old file. Throws TFileError.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

} // namespace quarnel
