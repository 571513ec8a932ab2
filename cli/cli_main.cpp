// quarnel32-cli: checks, runs and lists the mnemonics of Quarnel32 programs
// without a window, for grading scripts and the program-level tests.

#include "cli_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A standard descriptor the caller closed (`>&-`) would be handed to the
// next file opened, a program or a submission, and writes meant for the
// output would go to that file. Held by /dev/null opened for reading, it
// stays what it was: reading finds the end, writing fails, and a failed
// write is reported.
void HoldClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one.
            if (open("/dev/null", O_RDONLY) != fd) {
                return;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return quarnel::cli::Main(args, std::cin, std::cout, std::cerr);
}
