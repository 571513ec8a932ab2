/*
 * Creates a folder with a random name under the system temp directory when constructed, and
 * deletes it with everything inside when destroyed. Tests build paths inside it, write raw bytes
 * to them and read files back whole. It cannot be copied, so only one object ever removes the
 * folder.
 */
#pragma once
// A private folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace quarnel::test {

class TempDir {
public:
    TempDir() {
        std::random_device random;
        // Two random numbers are joined into the name, so folders made by tests running at the
        // same time are unlikely to share a name.
        Path = std::filesystem::temp_directory_path() /
               ("quarnel-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~TempDir() {
        std::error_code ignored;
        // Owner permissions are added back first, so a test that made the folder unreadable or
        // unwritable does not stop remove_all. Both calls report errors into ignored, so the
        // destructor never throws.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(Path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(std::string_view name) const { return (Path / name).string(); }

    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path Path;
};

} // namespace quarnel::test
