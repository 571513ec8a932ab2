#include "file_io.h"

#include "text1252.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

namespace quarnel {

namespace {

namespace fs = std::filesystem;

// File names come from the file system as UTF-8; messages are Windows-1252.
std::string ShownName(const std::string& path) {
    return Utf8ToCp1252(path).value_or(path);
}

std::string Reason(int error) {
    const char* text = std::strerror(error);
    return Utf8ToCp1252(text).value_or(text);
}

[[noreturn]] void FailReading(const std::string& path, const std::string& reason) {
    throw TFileError("Die Datei \"" + ShownName(path) + "\" kann nicht gelesen werden: " + reason);
}

[[noreturn]] void FailWriting(const std::string& path, const std::string& reason) {
    throw TFileError("Die Datei \"" + ShownName(path) +
                     "\" kann nicht geschrieben werden: " + reason);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (ec) {
        FailReading(path, Reason(ec.value()));
    }
    if (status.type() == fs::file_type::directory) {
        FailReading(path, Reason(EISDIR));
    }
    errno = 0;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        FailReading(path, Reason(errno));
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got > kMaxFileBytes - bytes.size()) {
            FailReading(path, "Sie ist gr\xF6\xDF"
                              "er als " +
                                  std::to_string(kMaxFileBytes / (1024 * 1024)) + " MiB.");
        }
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file.get())) {
                FailReading(path, Reason(errno != 0 ? errno : EIO));
            }
            break;
        }
    }
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    auto bytes = ReadFileIfExists(path);
    if (!bytes) {
        FailReading(path, Reason(ENOENT));
    }
    return std::move(*bytes);
}

void RequireExistingFile(const std::string& path) {
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found) {
        FailReading(path, Reason(ENOENT));
    }
}

void WriteFileReplacing(const std::string& path, std::string_view bytes) {
    const fs::path target(path);
    if (fs::is_directory(target)) {
        FailWriting(path, Reason(EISDIR));
    }
    std::random_device random;
    const fs::path temp = target.parent_path() / (target.filename().string() + ".tmp" +
                                                  std::to_string(random() % 1000000u));
    {
        errno = 0;
        FilePtr file(std::fopen(temp.c_str(), "wb"));
        if (!file) {
            FailWriting(path, Reason(errno));
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
        const int writeError = errno;
        const bool closed = std::fclose(file.release()) == 0;
        if (!written || !closed) {
            const int error = writeError != 0 ? writeError : (errno != 0 ? errno : EIO);
            std::error_code ignored;
            fs::remove(temp, ignored);
            FailWriting(path, Reason(error));
        }
    }
    std::error_code ec;
    // Keep the permissions of the file being replaced.
    const auto old = fs::status(target, ec);
    if (!ec && fs::exists(old)) {
        fs::permissions(temp, old.permissions(), ec);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        FailWriting(path, Reason(ec.value()));
    }
}

} // namespace quarnel
