// How files are read and how their errors are told.

#include "file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarnel {
namespace {

using test::TempDir;

TEST(SystemReason, GermanForTheCommonErrorsAndANumberForTheRest) {
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {ENOENT, "Datei oder Ordner nicht gefunden."},
        {EACCES, "Keine Berechtigung."},
        {EISDIR, "Das ist ein Ordner."},
        {ELOOP, "Zu viele symbolische Verkn\xFCpfungen (vielleicht ein Kreis)."},
        {ENOSPC, "Auf dem Datentr\xE4ger ist kein Platz mehr."},
        {4242, "Systemfehler Nummer 4242."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemReason(c.error), c.text) << c.error;
    }
    // Every error a file or an output can meet has a text of its own, not
    // the C library's English one.
    for (int error : {EPERM,  ENOENT,       EINTR,     EIO,   ENXIO,   EBADF,     EAGAIN, ENOMEM,
                      EACCES, EBUSY,        EEXIST,    EXDEV, ENODEV,  ENOTDIR,   EISDIR, EINVAL,
                      ENFILE, EMFILE,       ETXTBSY,   EFBIG, ENOSPC,  ESPIPE,    EROFS,  EMLINK,
                      EPIPE,  ENAMETOOLONG, ENOTEMPTY, ELOOP, ENOTSUP, ETIMEDOUT, ESTALE, EDQUOT}) {
        const std::string reason = SystemReason(error);
        EXPECT_EQ(reason.find("Systemfehler"), std::string::npos) << error;
        EXPECT_NE(reason, std::strerror(error)) << error;
    }
}

// Nothing but a file on disk is read; the rest is refused at once. Before,
// a named pipe without a writer blocked the open for ever.
TEST(ReadFile, WhatIsNoRegularFileIsRefusedWithoutOpeningIt) {
    TempDir dir;
    const std::string fifo = dir.File("abgabe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.File("ordner.txt");
    std::filesystem::create_directory(folder);
    const std::string socketPath = dir.File("s.sock");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, "Sie ist keine gew\xF6hnliche Datei, sondern eine Pipe."},
        {folder, "Das ist ein Ordner."},
        {"/dev/null", "Sie ist keine gew\xF6hnliche Datei, sondern ein Ger\xE4t."},
        {"/dev/zero", "Sie ist keine gew\xF6hnliche Datei, sondern ein Ger\xE4t."},
        {socketPath, "Sie ist keine gew\xF6hnliche Datei, sondern ein Socket."},
    };
    for (const Case& c : cases) {
        try {
            ReadFileIfExists(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const TFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Die Datei \x84" + c.path + "\x93 kann nicht gelesen werden: " + c.reason);
        }
    }
    close(sock);
    // A link to a regular file is read as the file.
    const std::string target = dir.Write("echt.txt", "end.");
    std::filesystem::create_symlink(target, dir.File("link.txt"));
    EXPECT_EQ(ReadFileIfExists(dir.File("link.txt")), "end.");
}

} // namespace
} // namespace quarnel
