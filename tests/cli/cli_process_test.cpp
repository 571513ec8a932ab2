// The real quarnel32-cli in situations only a process meets: outputs that
// cannot be written, a memory limit, a user who may not enter a folder.

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <pwd.h>

#include <filesystem>
#include <fstream>

namespace quarnel::test {
namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(QUARNEL_BIN_DIR) + "/quarnel32-cli";

struct WriteCase {
    const char* name;
    std::vector<std::string> args; // after the executable; files in the temp folder
    ChildOutput output;
    bool ignoreSigpipe;
    const char* reason;
};

// A failed write is an error: it is told on standard error, the exit code
// is 6, and the call stops instead of working on for nobody.
TEST(CliProcess, AFailedWriteIsToldAndEndsTheCallWithSix) {
    TempDir dir;
    dir.Write("ok.txt", "print hallo\nend.\n");
    dir.Write("kaputt.txt", "foo\n");
    // Runs for minutes unless the write error stops it.
    dir.Write("flut.txt", ":l\nprint flut\ngoto :l\nend.\n");
    dir.Write("t.test", "[Fall: a]\nAusgabe: hallo\n");
    const char* full = "Auf dem Datentr\u00E4ger ist kein Platz mehr.";
    const char* closed = "Der Kanal ist geschlossen.";
    const char* gone = "Der Empf\u00E4nger liest nicht mehr (Pipe geschlossen).";
    const WriteCase cases[] = {
        {"run, full disk", {"run", "ok.txt"}, ChildOutput::DevFull, false, full},
        {"grade book, full disk",
         {"test", "--format", "csv", "t.test", "ok.txt"},
         ChildOutput::DevFull,
         false,
         full},
        {"text report, full disk", {"test", "t.test", "ok.txt"}, ChildOutput::DevFull, false, full},
        {"check, full disk", {"check", "kaputt.txt"}, ChildOutput::DevFull, false, full},
        {"mnemonics, full disk", {"mnemonics"}, ChildOutput::DevFull, false, full},
        {"version, full disk", {"--version"}, ChildOutput::DevFull, false, full},
        {"run, closed", {"run", "ok.txt"}, ChildOutput::Closed, false, closed},
        {"check, closed", {"check", "ok.txt"}, ChildOutput::Closed, false, closed},
        {"run, reader gone",
         {"run", "--max-steps", "200000000", "flut.txt"},
         ChildOutput::PipeNobodyReads,
         true,
         gone},
        {"grade book, reader gone",
         {"test", "--format", "csv", "t.test", "ok.txt", "ok.txt"},
         ChildOutput::PipeNobodyReads,
         true,
         gone},
    };
    for (const WriteCase& c : cases) {
        ChildSetup setup;
        setup.Args.push_back(kCli);
        for (const std::string& arg : c.args) {
            setup.Args.push_back(fs::exists(dir.Path / arg) ? dir.File(arg) : arg);
        }
        setup.Output = c.output;
        setup.IgnoreSigpipe = c.ignoreSigpipe;
        const ChildResult r = RunChild(setup);
        EXPECT_EQ(r.ExitCode, 6) << c.name << ": " << r.Err;
        EXPECT_TRUE(r.Err.ends_with(std::string("quarnel32-cli: Die Standardausgabe kann nicht "
                                                "geschrieben werden: ") +
                                    c.reason + "\n"))
            << c.name << ": " << r.Err;
    }
}

// With the default SIGPIPE a closed pipe ends the runner as it ends every
// filter; the shell reports 141.
TEST(CliProcess, AClosedPipeWithTheDefaultSignalEndsTheRunBySigpipe) {
    TempDir dir;
    const std::string flood = dir.Write("flut.txt", ":l\nprint flut\ngoto :l\nend.\n");
    ChildSetup setup;
    setup.Args = {kCli, "run", "--max-steps", "200000000", flood};
    setup.Output = ChildOutput::PipeNobodyReads;
    const ChildResult r = RunChild(setup);
    EXPECT_EQ(r.Signal, SIGPIPE) << r.ExitCode << " " << r.Err;
}

// What the runner cannot do for lack of memory is a German message and exit
// code 5, for test as for run, not an abort.
TEST(CliProcess, MemoryRunningOutEndsTestWithFive) {
    SKIP_WITHOUT_ADDRESS_SPACE_LIMITS();
    TempDir dir;
    const std::string program = dir.Write("p.txt", "end.\n");
    // Below the line limit of a file, but more cases than the memory holds.
    const std::string longLine(100, 'x');
    std::string manyCases;
    for (int i = 0; i < 330000; ++i) {
        manyCases += "[Fall: " + std::to_string(i) + "]\nAusgabe: " + longLine + "\nAkku: 1\n";
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        rlim_t addressSpace;
        const char* message;
    };
    std::vector<std::string> threads = {"--jobs", "256",
                                        dir.Write("t.test", "[Fall: a]\nAkku: 0\n")};
    // 256 threads need more address space than the limit leaves.
    for (int i = 0; i < 256; ++i) {
        threads.push_back(program);
    }
    const Case cases[] = {
        {"threads", threads, rlim_t{1} << 30,
         "quarnel32-cli: Unerwarteter Fehler, Abbruch: Die Ressource ist vor\u00FCbergehend "
         "nicht verf\u00FCgbar.\n"},
        {"test file",
         {dir.Write("gross.test", manyCases), program},
         rlim_t{128} << 20,
         "quarnel32-cli: Der Speicher reicht nicht aus. Abbruch.\n"},
    };
    for (const Case& c : cases) {
        ChildSetup setup;
        setup.Args = {kCli, "test", "--format", "csv"};
        setup.Args.insert(setup.Args.end(), c.args.begin(), c.args.end());
        setup.AddressSpace = c.addressSpace;
        const ChildResult r = RunChild(setup);
        EXPECT_EQ(r.Signal, 0) << c.name;
        EXPECT_EQ(r.ExitCode, 5) << c.name << ": " << r.Err;
        EXPECT_EQ(r.Err, c.message) << c.name;
    }
}

// An answer line without end (a file of zero bytes given as input) is read
// past, not kept: the run stays small and the line reads as 0.
TEST(CliProcess, AHugeAnswerLineIsReadPastNotKept) {
    SKIP_WITHOUT_ADDRESS_SPACE_LIMITS();
    TempDir dir;
    const std::string program = dir.Write("lies.txt", "read 0\nwrit 0\nread 1\nwrit 1\nend.\n");
    const std::string input = dir.File("eingabe");
    std::ofstream(input).close();
    fs::resize_file(input, 96u << 20); // sparse: zero bytes without disk space
    std::ofstream(input, std::ios::app) << "\n7\n";
    ChildSetup setup;
    setup.Args = {kCli, "run", program};
    setup.Input = input;
    setup.AddressSpace = rlim_t{64} << 20;
    const ChildResult r = RunChild(setup);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Out.find("<Stack[0]> = 0\n"), std::string::npos) << r.Out.substr(0, 300);
    EXPECT_NE(r.Out.find("Bitte geben Sie eine Zahl ein: 7\n"), std::string::npos)
        << r.Out.substr(0, 300);
}

// A config folder the user may not enter hides nothing: the lookup goes on
// to the next place instead of failing on a file it cannot see.
TEST(CliProcess, AConfigFolderTheUserMayNotEnterIsPassedOver) {
    const bool haveSetpriv = access("/usr/bin/setpriv", X_OK) == 0 && getpwnam("nobody") != nullptr;
    if (geteuid() == 0 && !haveSetpriv) {
        GTEST_SKIP() << "needs setpriv to run as a user other than root";
    }
    TempDir dir;
    // A copy without the Syntax.ini that lies beside the built runner.
    fs::create_directory(dir.Path / "bin");
    const std::string cli = (dir.Path / "bin" / "quarnel32-cli").string();
    fs::copy_file(kCli, cli);
    fs::create_directories(dir.Path / "config" / "quarnel32");
    dir.Write("config/quarnel32/Syntax.ini", "[BasicOperators]\nReadInt=lies\n");
    fs::permissions(dir.Path / "config", fs::perms::owner_all);
    if (geteuid() != 0) {
        fs::permissions(dir.Path / "config", fs::perms::none);
    }
    fs::permissions(dir.Path, fs::perms::owner_all | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::group_exec);
    const std::string program = dir.Write("p.txt", "end.\n");
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::others_read | fs::perms::group_read);
    ChildSetup setup;
    if (geteuid() == 0) {
        setup.Args = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    }
    setup.Environment = {{"XDG_CONFIG_HOME", (dir.Path / "config").string()}};
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", program}, std::vector<std::string>{"mnemonics"}}) {
        ChildSetup call = setup;
        call.Args.push_back(cli);
        call.Args.insert(call.Args.end(), args.begin(), args.end());
        const ChildResult r = RunChild(call);
        EXPECT_EQ(r.ExitCode, 0) << args[0] << ": " << r.Err;
        EXPECT_EQ(r.Err.find("config"), std::string::npos) << args[0] << ": " << r.Err;
    }
    fs::permissions(dir.Path / "config", fs::perms::owner_all);
}

} // namespace
} // namespace quarnel::test
