// quarnel32-cli: checks, runs and lists the mnemonics of Quarnel32 programs
// without a window, for grading scripts and the program-level tests.

#include "cli_commands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return quarnel::cli::Main(args, std::cin, std::cout, std::cerr);
}
