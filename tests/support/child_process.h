#pragma once
// Starts a real executable with its standard streams set up as a test needs
// them (a full disk, a closed descriptor, a pipe nobody reads, a memory
// limit) and keeps what it wrote to standard error, and to standard output
// when that is captured.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quarnel::test {

enum class ChildOutput { Captured, DevFull, Closed, PipeNobodyReads };

// AddressSanitizer reserves terabytes of shadow memory at start, so a child
// built with it cannot start under an address-space limit at all.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimitsWork = false;
#else
inline constexpr bool kAddressSpaceLimitsWork = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitsWork = true;
#endif

#define SKIP_WITHOUT_ADDRESS_SPACE_LIMITS()                                                        \
    if (!::quarnel::test::kAddressSpaceLimitsWork) {                                               \
        GTEST_SKIP() << "an address-space limit leaves AddressSanitizer no room";                  \
    }

struct ChildSetup {
    std::vector<std::string> Args; // Args[0] is the executable's path
    ChildOutput Output = ChildOutput::Captured;
    std::string Input = "/dev/null"; // a file for standard input
    // Fed through a pipe instead of the file, all at once with the reading of
    // the outputs, so that no pipe can fill up; the input ends after it.
    std::optional<std::string> InputText;
    std::string Folder;         // where the child starts; empty: here
    bool IgnoreSigpipe = false; // as services and some CI runners start programs
    std::optional<rlim_t> AddressSpace;
    std::vector<std::pair<std::string, std::string>> Environment;
};

struct ChildResult {
    int ExitCode = -1; // -1 when a signal ended it
    int Signal = 0;
    std::string Out;
    std::string Err;
};

inline ChildResult RunChild(const ChildSetup& setup) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    if (setup.Output == ChildOutput::PipeNobodyReads) {
        close(out[0]);
        out[0] = -1;
    }
    if (!setup.InputText) {
        close(in[1]);
        in[1] = -1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        std::signal(SIGPIPE, setup.IgnoreSigpipe ? SIG_IGN : SIG_DFL);
        dup2(setup.InputText ? in[0] : open(setup.Input.c_str(), O_RDONLY), 0);
        dup2(err[1], 2);
        switch (setup.Output) {
        case ChildOutput::Captured:
        case ChildOutput::PipeNobodyReads:
            dup2(out[1], 1);
            break;
        case ChildOutput::DevFull:
            dup2(open("/dev/full", O_WRONLY), 1);
            break;
        case ChildOutput::Closed:
            close(1);
            break;
        }
        // Everything else is closed, so a descriptor left open cannot stand
        // in for the closed one.
        for (int fd = 3; fd < 1024; ++fd) {
            close(fd);
        }
        for (const auto& [name, value] : setup.Environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (setup.AddressSpace) {
            const rlimit limit{*setup.AddressSpace, *setup.AddressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        std::vector<char*> args;
        for (const std::string& arg : setup.Args) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        if (setup.Folder.empty() || chdir(setup.Folder.c_str()) == 0) {
            execv(args[0], args.data());
        }
        std::perror("cannot start the child");
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A child that stops reading its input must not end this process.
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    ChildResult result;
    const std::string input = setup.InputText.value_or("");
    std::size_t written = 0;
    pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[3] = {nullptr, &result.Out, &result.Err};
    auto finish = [&](int i) {
        if (fds[i].fd >= 0) {
            close(fds[i].fd);
        }
        fds[i].fd = -1;
    };
    if (input.empty()) {
        finish(0);
    }
    while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
        if (poll(fds, 3, -1) < 0) {
            continue; // interrupted
        }
        if (fds[0].fd >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(fds[0].fd, input.data() + written, input.size() - written);
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n <= 0 || written == input.size()) {
                finish(0); // done, or the child stopped reading
            }
        }
        for (int i = 1; i < 3; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    finish(i);
                }
            }
        }
    }
    sigaction(SIGPIPE, &before, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.Signal = WTERMSIG(status);
    }
    return result;
}

} // namespace quarnel::test
