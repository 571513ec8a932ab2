// Which Syntax.ini is in effect.

#include "scoped_environment.h"
#include "syntax_file_location.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Bit values, so that one int in a test case can name several places that exist.
enum Place { kBeside = 1, kUser = 2, kSystem = 4 };

// The three places as folders of one temporary tree.
struct Tree {
    // Declared before Search, because members are initialised in declaration order and Search is
    // built from Dir.Path.
    TempDir Dir;
    // The executable folder keeps a trailing separator (the empty last element adds it), so File
    // appends the file name directly; the two config folders have none, and File adds the
    // separator itself.
    TSyntaxSearchPlaces Search{(Dir.Path / "bin" / "").string(), (Dir.Path / "config").string(),
                               (Dir.Path / "etc").string()};

    // Gives the same paths that SyntaxFileCandidates is expected to list for these folders.
    std::string File(Place place) const {
        switch (place) {
        case kBeside:
            return Search.ExecutableDir + "Syntax.ini";
        case kUser:
            return Search.UserConfigDir + "/quarnel32/Syntax.ini";
        case kSystem:
            return Search.SystemConfigDir + "/quarnel32/Syntax.ini";
        }
        return {};
    }

    // Creates any missing parent folders, then writes a file holding only one section header; its
    // existence is what the lookup checks.
    void Create(Place place) const {
        const fs::path path = File(place);
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "[GeneralSettings]\n";
    }
};

// The order is: beside the executable, then the user config folder, then the system config folder.
TEST(SyntaxFileLocation, CandidatesInLookupOrder) {
    const TSyntaxSearchPlaces places{"/opt/q/bin/", "/home/a/.config", "/etc"};
    EXPECT_EQ(
        SyntaxFileCandidates(places),
        (std::vector<std::string>{"/opt/q/bin/Syntax.ini", "/home/a/.config/quarnel32/Syntax.ini",
                                  "/etc/quarnel32/Syntax.ini"}));
    // A place that is not known is left out, not turned into a relative path.
    EXPECT_EQ(SyntaxFileCandidates({"", "", "/usr/local/etc/"}),
              (std::vector<std::string>{"/usr/local/etc/quarnel32/Syntax.ini"}));
}

struct FindCase {
    const char* name;
    int present; // Place bits
    int chosen;  // one Place, or 0 for the built-in defaults
};

class FindSyntaxFileCase : public testing::TestWithParam<FindCase> {};

// Creates the files marked in the present bits and expects the first existing one in lookup order;
// a chosen value of 0 expects the empty string, which stands for the built-in defaults.
TEST_P(FindSyntaxFileCase, TakesTheFirstFileThatExists) {
    const FindCase& c = GetParam();
    Tree tree;
    for (Place place : {kBeside, kUser, kSystem}) {
        if (c.present & place) {
            tree.Create(place);
        }
    }
    const std::string expected = c.chosen ? tree.File(static_cast<Place>(c.chosen)) : "";
    EXPECT_EQ(FindSyntaxFile(tree.Search), expected);
}

INSTANTIATE_TEST_SUITE_P(Places, FindSyntaxFileCase,
                         testing::Values(FindCase{"None", 0, 0},
                                         FindCase{"All", kBeside | kUser | kSystem, kBeside},
                                         FindCase{"UserAndSystem", kUser | kSystem, kUser},
                                         FindCase{"SystemOnly", kSystem, kSystem},
                                         FindCase{"BesideAndSystem", kBeside | kSystem, kBeside}),
                         [](const testing::TestParamInfo<FindCase>& info) {
                             // The case name becomes the suffix of the generated test name.
                             return info.param.name;
                         });

// A folder standing where the user file belongs counts as present, so it is chosen over the system
// file and the later read fails and reports it, instead of the system file being used silently.
TEST(SyntaxFileLocation, AFolderInTheWayIsChosenSoReadingReportsIt) {
    Tree tree;
    fs::create_directories(tree.File(kUser));
    tree.Create(kSystem);
    EXPECT_EQ(FindSyntaxFile(tree.Search), tree.File(kUser));
}

// A config folder the user may not enter (one that belongs to someone else
// on a shared machine) hides nothing: the next place counts. Root enters
// every folder, so the lookup runs in a child that has become "nobody".
TEST(SyntaxFileLocation, AFolderTheUserMayNotEnterIsPassedOver) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0 && !nobody) {
        GTEST_SKIP() << "no user to run as instead of root";
    }
    Tree tree;
    tree.Create(kUser);
    tree.Create(kSystem);
    // The tree root must be traversable by others, so that the "nobody" child can still reach the
    // system folder.
    fs::permissions(tree.Dir.Path, fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // Removes every permission from the user config folder, so the lookup cannot enter it.
    fs::permissions(tree.Search.UserConfigDir, fs::perms::none);
    // The child process sends the path it found back to the parent through this pipe.
    int found[2];
    ASSERT_EQ(pipe(found), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is set before the user, because once root has given up its user id it can no
        // longer change its group.
        if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) {
            // _exit ends the child at once without running exit handlers; the exit status tells
            // the parent whether the child succeeded.
            _exit(1);
        }
        const std::string file = FindSyntaxFile(tree.Search);
        // The status is 0 only if the whole path was written to the pipe.
        _exit(write(found[1], file.data(), file.size()) == static_cast<ssize_t>(file.size()) ? 0
                                                                                             : 1);
    }
    // The parent closes its write end, so read returns 0 once the child has exited.
    close(found[1]);
    std::string file;
    char buffer[512];
    for (ssize_t n; (n = read(found[0], buffer, sizeof buffer)) > 0;) {
        file.append(buffer, static_cast<std::size_t>(n));
    }
    close(found[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Permissions are restored before the assertion, because ASSERT returns early and the
    // temporary tree must still be removable.
    fs::permissions(tree.Search.UserConfigDir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(file, tree.File(kSystem));
}

// An absolute XDG_CONFIG_HOME is used as it stands. If it is unset, empty or relative, the folder
// falls back to HOME plus "/.config", and with neither variable set it is empty; a nullptr entry
// means the variable is unset.
TEST(SyntaxFileLocation, UserConfigFolderFromTheEnvironment) {
    struct Case {
        const char* configHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/x/conf", "/home/a", "/x/conf"},
        {nullptr, "/home/a", "/home/a/.config"},
        {"", "/home/a", "/home/a/.config"},
        {"relativ/conf", "/home/a", "/home/a/.config"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        test::ScopedEnvironment env;
        env.Set("XDG_CONFIG_HOME", c.configHome);
        env.Set("HOME", c.home);
        const TSyntaxSearchPlaces places = SyntaxSearchPlaces("/opt/q/");
        EXPECT_EQ(places.UserConfigDir, c.expected)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
        // The executable folder passed in is kept unchanged, and the system folder is never empty.
        EXPECT_EQ(places.ExecutableDir, "/opt/q/");
        EXPECT_FALSE(places.SystemConfigDir.empty());
    }
}

// The note names the file or the built-in defaults; the UTF-8 path in the second case appears in
// the note as Windows-1252 bytes, and an empty path gives the defaults note.
TEST(SyntaxFileLocation, NoteNamesTheFileOrTheDefaults) {
    EXPECT_EQ(SyntaxFileNote("/etc/quarnel32/Syntax.ini"),
              "Befehlssatz aus /etc/quarnel32/Syntax.ini");
    EXPECT_EQ(SyntaxFileNote("/home/j\xC3\xBCrgen/Syntax.ini"),
              "Befehlssatz aus /home/j\xFCrgen/Syntax.ini");
    EXPECT_EQ(SyntaxFileNote(""),
              "Befehlssatz: eingebaute Standardwerte (keine Syntax.ini gefunden)");
}

} // namespace
} // namespace quarnel
