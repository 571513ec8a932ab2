// Drives the web core's C API natively, as the parity tests drive the
// WebAssembly module, and prints what it saw as one JSON object. Both sides
// run the same C API source; comparing their answers catches what differs
// between the two compilers and standard libraries, and what the TypeScript
// wrapper adds.
//
//   quarnel32-core-driver [--syntax FILE] [--slice N] [--max-steps N]
//                         [--test FILE] PROGRAM  < inputs, one a line

#include "json_text.h"
#include "quarnel_web_api.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "quarnel32-core-driver: cannot read " << path << '\n';
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool StatusIs(std::string_view state, std::string_view status) {
    return state.starts_with("{\"status\":\"" + std::string(status) + "\"");
}

// The "changed" array of a state answer.
std::string_view ChangedOf(std::string_view state) {
    const std::string_view key = "\"changed\":[";
    const std::size_t found = state.find(key);
    if (found == std::string_view::npos) {
        return "[]";
    }
    // begin points at the opening bracket. The loop tracks nesting so that the brackets of inner
    // range pairs do not end it early; [[1,2],[4,4]] is returned whole.
    const std::size_t begin = found + key.size() - 1;
    std::size_t depth = 0, end = begin;
    do {
        depth += state[end] == '[' ? 1 : state[end] == ']' ? -1 : 0;
        ++end;
    } while (depth > 0);
    return state.substr(begin, end - begin);
}

} // namespace

int main(int argc, char** argv) {
    std::string syntaxFile, testFile, program;
    double slice = 1000000, maxSteps = 0;
    // Each option needs a value after it. A flag given last, or any other argument, is taken as
    // the program path, and a later one replaces an earlier one.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--syntax" && hasValue) {
            syntaxFile = argv[++i];
        } else if (arg == "--slice" && hasValue) {
            slice = std::atof(argv[++i]);
        } else if (arg == "--max-steps" && hasValue) {
            maxSteps = std::atof(argv[++i]);
        } else if (arg == "--test" && hasValue) {
            testFile = argv[++i];
        } else {
            program = arg;
        }
    }
    std::vector<std::string> inputs;
    for (std::string line; std::getline(std::cin, line);) {
        inputs.push_back(line);
    }

    quarnel::web::TJson out;
    out.BeginObject();
    // Without --syntax, a null pointer and length -1 are passed, which q32_load_syntax treats as
    // loading with no text.
    if (syntaxFile.empty()) {
        out.Key("syntax").Raw(q32_load_syntax(nullptr, -1));
    } else {
        const std::string bytes = ReadBytes(syntaxFile);
        out.Key("syntax").Raw(q32_load_syntax(bytes.data(), static_cast<int>(bytes.size())));
    }
    const std::string bytes = ReadBytes(program);
    out.Key("program").Raw(q32_set_program(bytes.data(), static_cast<int>(bytes.size())));
    out.Key("syntaxTest").Raw(q32_syntax_test());
    // The default of 0 passes through q32_set_step_limit, which maps anything below 1 to 0.
    q32_set_step_limit(maxSteps);

    std::string state = q32_start(nullptr, 0);
    out.Key("start").Raw(state);
    std::string changed = "[";
    std::size_t nextInput = 0;
    // Runs slices while the status is running. Each number request is answered with the next line
    // from standard input, or with an empty text once the lines run out. Any other status ends the
    // loop.
    for (;;) {
        if (StatusIs(state, "running")) {
            state = q32_run_slice(slice);
        } else if (StatusIs(state, "needsNumber")) {
            const std::string typed = nextInput < inputs.size() ? inputs[nextInput++] : "";
            state = q32_answer(typed.c_str());
        } else {
            break;
        }
        const std::string_view ranges = ChangedOf(state);
        // An empty array is "[]", two characters. Longer ones lose their outer brackets and are
        // joined with commas, so the ranges of all slices form one flat array.
        if (ranges.size() > 2) {
            changed +=
                (changed.size() > 1 ? "," : "") + std::string(ranges.substr(1, ranges.size() - 2));
        }
    }
    out.Key("final").Raw(state);
    out.Key("changed").Raw(changed + "]");

    out.BeginArray("console");
    const char* text = q32_take_console();
    // The console text is read by the length that q32_take_console stores for q32_answer_length,
    // not up to a terminating zero.
    std::istringstream console(std::string(text, static_cast<std::size_t>(q32_answer_length())));
    for (std::string line; std::getline(console, line);) {
        out.Utf8(line);
    }
    out.EndArray();

    out.BeginArray("cells");
    const std::int32_t* cells = q32_cells(0, 1 << 21);
    // cells[0] holds how many values follow, so the values sit at indices 1 to cells[0].
    for (std::int32_t i = 1; i <= cells[0]; ++i) {
        out.Int(cells[i]);
    }
    out.EndArray();

    if (!testFile.empty()) {
        const std::string test = ReadBytes(testFile);
        // The grade is named after the last path part of the test file. With no '/', rfind gives
        // npos and npos+1 wraps to 0, which keeps the whole name.
        out.Key("grade").Raw(q32_grade(test.data(), static_cast<int>(test.size()),
                                       testFile.substr(testFile.rfind('/') + 1).c_str()));
    }
    std::cout << out.EndObject().Result() << '\n';
}
