// Saving over files as a normal user would (write-protected files, read-only
// folders, symbolic links), and file names that Windows-1252 cannot spell.

#include "document_fixture.h"

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using test::Documents;
using test::TempDir;

// Root may write anywhere, so a check of permissions run as root proves
// nothing: the test then runs itself once more as "nobody" and passes when
// that run passes. The binary is copied first, so the build folder need not
// be readable for that user.
bool RunAsNobodyInstead() {
    // Only a process with effective user id 0 reruns; any other user runs the checks directly.
    if (geteuid() != 0) {
        return false;
    }
    const passwd* nobody = getpwnam("nobody");
    // Without that user the failure is recorded and true is returned, so the caller skips the body
    // instead of running it as root.
    if (!nobody) {
        ADD_FAILURE() << "as root this test needs the user nobody";
        return true;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // Static, so a later test in the same process reuses the folder, and the exists check below
    // skips copying the binary again.
    static TempDir copyDir; // outlives the child; removed at exit
    // Others may read and enter the folder, which nobody needs in order to start the binary and
    // use it as its working directory.
    fs::permissions(copyDir.Path, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    const fs::path copy = copyDir.Path / "tests";
    if (!fs::exists(copy)) {
        fs::copy_file(QCoreApplication::applicationFilePath().toStdString(), copy);
    }
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProgram(QString::fromStdString(copy.string()));
    // The filter runs just the current test in the child, so the output check below can expect
    // exactly one passed test.
    child.setArguments(
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))});
    child.setWorkingDirectory(QString::fromStdString(copyDir.Path.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's own
    // Offscreen so the child needs no display of its own.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child before the program starts: supplementary groups go first and the group
    // before the user, because after setuid gives up root the group can no longer be changed;
    // _exit leaves the child without running anything else.
    child.setChildProcessModifier([uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
            _exit(97);
        }
    });
    child.start();
    const bool finished = child.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A run whose filter matched no test also exits with 0, so the output must show that the test
    // really passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << "the test did not run as nobody:\n"
        << output.toStdString();
    return true;
}

fs::perms Permissions(const std::string& path) {
    // The mask keeps only the permission bits and drops the unknown flag.
    return fs::status(path).permissions() & fs::perms::mask;
}

TEST_F(Documents, SavingOverFilesAsANormalUser) {
    // As root the rerun has already decided the result.
    if (RunAsNobodyInstead()) {
        return;
    }
    using fs::perms;
    // A write-protected file is refused with the system's reason, untouched.
    const std::string locked = Dir.Write("schreibgeschuetzt.txt", "alt");
    // Read-only for everyone, so the save must fail for any user but root.
    fs::permissions(locked, perms::owner_read | perms::group_read | perms::others_read);
    OpenPaths = {QString::fromStdString(locked)};
    Trigger("Open");
    Type(QStringLiteral("neu "));
    Trigger("Save");
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0],
              QStringLiteral("Die Datei \u201E%1\u201C kann nicht geschrieben werden: Keine "
                             "Berechtigung.")
                  .arg(QString::fromStdString(locked)));
    EXPECT_EQ(TempDir::ReadAll(locked), "alt");
    // The permissions are unchanged, so a failed save does not replace or alter the file's mode.
    EXPECT_EQ(Permissions(locked), perms::owner_read | perms::group_read | perms::others_read);
    // A refused save keeps the text marked as changed.
    EXPECT_TRUE(Modified());

    // A new file in a read-only folder is refused with the reason.
    fs::create_directory(Dir.File("nur-lesen"));
    // Without write permission on the folder no new entry can be made in it.
    fs::permissions(Dir.File("nur-lesen"), perms::owner_read | perms::owner_exec);
    const std::string refused = Dir.File("nur-lesen/neu.txt");
    SavePaths = {QString::fromStdString(refused)};
    Trigger("SaveAs");
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_EQ(Errors[1], QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: Keine "
                                        "Berechtigung.")
                             .arg(QString::fromStdString(refused)));
    EXPECT_FALSE(fs::exists(refused));

    // A writable file in a read-only folder is written in place.
    fs::create_directory(Dir.File("fest"));
    const std::string inFixed = Dir.Write("fest/prog.txt", "alt");
    // The folder is made read-only only after the file exists; the save then succeeds, so the
    // content goes into the existing file and no new file is needed in the folder.
    fs::permissions(Dir.File("fest"), perms::owner_read | perms::owner_exec);
    // No answers the save question that Open asks, since the text is still changed after the
    // refused save above.
    Answers = {QMessageBox::No};
    OpenPaths = {QString::fromStdString(inFixed)};
    Trigger("Open");
    Type(QStringLiteral("neu "));
    Trigger("Save");
    EXPECT_EQ(Errors.size(), 2) << Errors.last().toStdString();
    EXPECT_EQ(TempDir::ReadAll(inFixed), "neu alt");
    EXPECT_FALSE(Modified());

    // Through a symbolic link the target is written; link and permissions
    // stay.
    const std::string target = Dir.Write("ziel.txt", "alt");
    fs::permissions(target, perms::owner_read | perms::owner_write | perms::group_read);
    const std::string link = Dir.File("verweis.txt");
    fs::create_symlink("ziel.txt", link);
    OpenPaths = {QString::fromStdString(link)};
    Trigger("Open");
    Type(QStringLiteral("neu "));
    Trigger("Save");
    EXPECT_EQ(Errors.size(), 2) << Errors.last().toStdString();
    // The link is still a link, so the save wrote through it instead of putting a regular file in
    // its place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempDir::ReadAll(target), "neu alt");
    // The target's own mode survives the save.
    EXPECT_EQ(Permissions(target), perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(Documents, FileNamesAreShownAsTheFileSystemSpellsThem) {
    // One name has a letter that Windows-1252 has no byte for, the other one that it has.
    for (const char* name : {"\u03A9mega.txt", "\u00DCbung.txt"}) {
        Errors.clear();
        const QString path = Path(name);
        Dir.Write(name, "end.");
        // The previous round leaves changed text behind, so Open asks first and No drops it.
        Answers = {QMessageBox::No};
        OpenPaths = {path};
        Trigger("Open");
        EXPECT_EQ(Window->Editor()->text(), QStringLiteral("end.")) << name;
        EXPECT_EQ(Caption(), QStringLiteral("Quarnel32 - ") + path);
        Type(QStringLiteral("x"));
        Trigger("Save");
        EXPECT_EQ(TempDir::ReadAll(Dir.File(name)), "xend.") << name;

        // A file that does not exist: Open fails with the first error, and Save as into a folder
        // of that name fails with the second; both messages must carry the path as given.
        const QString missing = Path("fehlt-") + QString::fromUtf8(name);
        OpenPaths = {missing};
        Trigger("Open");
        const QString inFolder = missing + QStringLiteral("/prog.txt");
        Type(QStringLiteral("x"));
        SavePaths = {inFolder};
        Trigger("SaveAs");
        ASSERT_EQ(Errors.size(), 2) << name;
        EXPECT_TRUE(Errors[0].startsWith(
            QStringLiteral("Die Datei \u201E%1\u201C kann nicht gelesen werden: ").arg(missing)))
            << Errors[0].toStdString();
        EXPECT_TRUE(Errors[1].startsWith(
            QStringLiteral("Die Datei \u201E%1\u201C kann nicht geschrieben werden: ")
                .arg(inFolder)))
            << Errors[1].toStdString();
    }
}

} // namespace
} // namespace quarnel
