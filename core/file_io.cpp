/*
 * Reads and writes whole files, turning each failure into a TFileError whose message joins a fixed
 * lead text, the file name as Windows-1252 can show it, and a tail naming the operation and the
 * system's reason. Reading checks the file's status before opening it, so missing files, folders
 * and non-regular files are told apart without blocking on any of them. It also caps the bytes
 * read at kMaxFileBytes. Writing goes through a temporary file beside the target that is renamed
 * over it, and the temporary is removed whenever the write, the close or the rename fails.
 */
#include "file_io.h"

#include "system_reason.h"
#include "text1252.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace quarnel {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void FailReading(const std::string& path, const std::string& reason) {
    throw TFileError(path, false, reason);
}

[[noreturn]] void FailWriting(const std::string& path, const std::string& reason) {
    throw TFileError(path, true, reason);
}

// Deleter for the unique_ptr, so every throw after a successful fopen still closes the file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// What a message can show of a name in Windows-1252; names the code page
// lacks stay as they are.
std::string ShownName(const std::string& path) {
    // A name the code page cannot hold falls back to its raw bytes, so the message never loses the
    // name.
    return Utf8ToCp1252(path).value_or(path);
}

constexpr const char* kBeforeName = "Die Datei \x84";

std::string AfterName(bool writing, const std::string& reason) {
    return std::string("\x93 kann nicht ") + (writing ? "geschrieben" : "gelesen") +
           " werden: " + reason;
}

// File types outside the three named groups still get the general sentence, just without a kind
// after the comma.
std::string NotARegularFile(fs::file_type type) {
    std::string kind;
    switch (type) {
    case fs::file_type::fifo:
        kind = "eine Pipe";
        break;
    case fs::file_type::character:
    case fs::file_type::block:
        kind = "ein Ger\xE4t";
        break;
    case fs::file_type::socket:
        kind = "ein Socket";
        break;
    default:
        break;
    }
    return "Sie ist keine gew\xF6hnliche Datei" + (kind.empty() ? "" : ", sondern " + kind) + ".";
}

} // namespace

// Only what() gets the converted name; Path() keeps the original spelling so a caller can show it
// unchanged between Before() and After().
TFileError::TFileError(const std::string& path, bool writing, const std::string& reason)
    : std::runtime_error(std::string(kBeforeName) + ShownName(path) + AfterName(writing, reason)),
      FBefore(kBeforeName), FPath(path), FAfter(AfterName(writing, reason)) {}

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Checked before ec, so a missing file gives nothing rather than an error, while any other
    // failed status query is reported with the system's reason.
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (ec) {
        FailReading(path, SystemReason(ec.value()));
    }
    if (status.type() == fs::file_type::directory) {
        FailReading(path, SystemReason(EISDIR));
    }
    // Only a file on disk is read. A named pipe would block the open until
    // some writer comes (a whole class's grading waiting on one submission),
    // and a device or a socket is no program either.
    if (status.type() != fs::file_type::regular) {
        FailReading(path, NotARegularFile(status.type()));
    }
    // Cleared so a failing fopen reports its own code, not one left over from an earlier call.
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        FailReading(path, SystemReason(errno));
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        // Checked before the append, so the string never grows past kMaxFileBytes; because
        // bytes.size() never exceeds the limit, the subtraction cannot wrap.
        if (got > kMaxFileBytes - bytes.size()) {
            FailReading(path, "Sie ist gr\xF6\xDF"
                              "er als " +
                                  std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB.");
        }
        bytes.append(buffer, got);
        // A short read ends the loop, and ferror tells a read error from end of file. A file whose
        // size is an exact multiple of the buffer needs one more fread, which returns 0.
        if (got < sizeof buffer) {
            if (std::ferror(file.get())) {
                // EIO is reported when the library left errno at 0.
                FailReading(path, SystemReason(errno != 0 ? errno : EIO));
            }
            break;
        }
    }
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    auto bytes = ReadFileIfExists(path);
    if (!bytes) {
        FailReading(path, SystemReason(ENOENT));
    }
    return std::move(*bytes);
}

// Only a missing file throws; any other status, a failed status query included, returns without
// error.
void RequireExistingFile(const std::string& path) {
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found) {
        FailReading(path, SystemReason(ENOENT));
    }
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const fs::path target(path);
    if (fs::is_directory(target)) {
        FailWriting(path, SystemReason(EISDIR));
    }
    std::random_device random;
    // The temporary sits in the target's own folder so the rename stays within one file system;
    // the random suffix of up to six digits makes a clash between two temporaries of the same name
    // less likely.
    const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp" +
                                                  std::to_string(random() % 1000000u));
    {
        errno = 0;
        FilePtr file(std::fopen(temp.c_str(), "wb"));
        if (!file) {
            FailWriting(path, SystemReason(errno));
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        // Saved before fclose, which may overwrite errno; release() hands the FILE to fclose so
        // the unique_ptr does not close it a second time.
        const int writeError = errno;
        const bool closed = std::fclose(file.release()) == 0;
        if (!written || !closed) {
            // The write's error comes first, then the close's, then EIO.
            const int error = writeError != 0 ? writeError : (errno != 0 ? errno : EIO);
            std::error_code ignored;
            fs::remove(temp, ignored);
            FailWriting(path, SystemReason(error));
        }
    }
    std::error_code ec;
    // Keep the permissions of the file being replaced.
    const auto old = fs::status(target, ec);
    // Permissions are copied only when the target already exists; a failure here is ignored, and
    // ec is set again by the rename below.
    if (!ec && fs::exists(old)) {
        fs::permissions(temp, old.permissions(), ec);
    }
    // The rename replaces the target in one step, so the old content stays in place until it
    // succeeds.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        FailWriting(path, SystemReason(ec.value()));
    }
}

} // namespace quarnel
