// program_test: runs one Quarnel32 program through quarnel32-cli and compares
// what the runner does with the transcript written into the program itself.
//
//   program_test CLI PROGRAM [SYNTAX]
//
// The transcript consists of directives: comment lines that begin in the first
// column with ";", one blank, a keyword from the list below and a colon. Every
// other comment, "; Hinweis: ..." for instance, is an ordinary comment, and
// the interpreter ignores directives like any comment. One blank after the
// colon is skipped; the rest of the line is the directive's text.
//
//   ; args: run --max-steps 100   sub-command and options, split at blanks;
//                                 default "run"
//   ; program: fehlt.txt          hand the runner this file (beside the
//                                 program) instead of the program itself
//   ; input: 5                    one line of standard input, in order; the
//                                 input ends after the last one
//   ; exit: 3                     the expected exit code; default 0
//   ; expect: TEXT                one line of standard output, in order
//   ; stderr: TEXT                one line of standard error, in order
//
// In the text of input, expect and stderr, \t stands for a TAB and \\ for a
// backslash; any other backslash is an error in the transcript. An expect or
// stderr line without text stands for an empty line. Program files are
// Windows-1252, their directives included; the texts are converted to UTF-8,
// which is what the runner reads and writes.
//
// Standard output and the exit code are always compared exactly: a program
// without expect lines must print nothing. Standard error is compared exactly
// when the program has stderr lines. Without any, "check" must leave it empty,
// while a "run" is not compared there: it reports its syntax test on standard
// error, at least "--- keine Syntax-Fehler gefunden ---".
//
// The runner starts in the program's folder and gets the bare file name, so
// messages that name the file do not depend on where the sources lie. With
// SYNTAX, "--syntax SYNTAX" comes before the file name. Line numbers in the
// report count from 1. Exit code: 0 when everything matches, 1 on a mismatch,
// 2 when the transcript or the arguments are wrong.

#include "child_process.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Transcript {
    std::vector<std::string> Args{"run"};
    std::string Program;
    std::string Input;
    int Exit = 0;
    std::vector<std::string> Out;
    std::vector<std::string> Err;
};

class TranscriptError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw TranscriptError("cannot read " + path.string());
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Splits at CR LF, a lone CR and a lone LF, as the runner reads programs.
std::vector<std::string> SplitProgramLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(const std::string& text) {
    // 0x80 to 0x9F; the five unassigned bytes keep their own code point.
    static const char32_t high[32] = {
        0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
        0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char32_t{byte});
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == '\\')) {
            out += text[++i] == 't' ? '\t' : '\\';
        } else {
            throw TranscriptError("only \\t and \\\\ may follow a backslash");
        }
    }
    return Cp1252ToUtf8(out);
}

// How a line is shown in a report: the directive's escapes, and \xHH for
// other control characters, so that invisible differences become visible.
std::string Show(const std::string& line) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\t') {
            out += "\\t";
        } else if (ch == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

void ApplyDirective(Transcript& t, const std::string& key, const std::string& text,
                    std::vector<std::string>& seen) {
    const bool once = key == "args" || key == "exit" || key == "program";
    if (once && std::find(seen.begin(), seen.end(), key) != seen.end()) {
        throw TranscriptError("a second " + key + " line");
    }
    seen.push_back(key);
    if (key == "args") {
        std::istringstream words(text);
        t.Args.assign(std::istream_iterator<std::string>(words), {});
        if (t.Args.empty()) {
            throw TranscriptError("args without a sub-command");
        }
    } else if (key == "program") {
        t.Program = text;
    } else if (key == "exit") {
        const bool digits = !text.empty() && text.size() <= 3 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        t.Exit = digits ? std::stoi(text) : -1;
        if (t.Exit < 0 || t.Exit > 255) {
            throw TranscriptError("exit needs a number from 0 to 255");
        }
    } else if (key == "input") {
        t.Input += Unescape(text) + '\n';
    } else {
        (key == "expect" ? t.Out : t.Err).push_back(Unescape(text));
    }
}

Transcript ReadTranscript(const fs::path& program) {
    static const std::vector<std::string> keys = {"args", "program", "input",
                                                  "exit", "expect",  "stderr"};
    Transcript t;
    t.Program = program.filename().string();
    std::vector<std::string> seen;
    const std::vector<std::string> lines = SplitProgramLines(ReadFile(program));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t colon = line.find(':');
        if (!line.starts_with("; ") || colon == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(2, colon - 2);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            continue;
        }
        std::string text = line.substr(colon + 1);
        if (text.starts_with(' ')) {
            text.erase(0, 1);
        }
        try {
            ApplyDirective(t, key, text, seen);
        } catch (const std::exception& e) {
            throw TranscriptError(program.string() + ":" + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return t;
}

// Runs the runner with the given arguments in the folder and feeds it the
// input.
quarnel::test::ChildResult Run(const std::vector<std::string>& argv, const fs::path& folder,
                               const std::string& input) {
    quarnel::test::ChildSetup setup;
    setup.Args = argv;
    setup.Folder = folder.string();
    setup.InputText = input;
    return quarnel::test::RunChild(setup);
}

// Compares a stream line by line and reports every differing line.
bool Compare(const std::string& name, const std::vector<std::string>& expected,
             const std::string& actual) {
    std::vector<std::string> lines;
    std::istringstream stream(actual);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    const bool unterminated = !actual.empty() && !actual.ends_with('\n');
    if (lines == expected && !unterminated) {
        return true;
    }
    std::cout << name << " differs from the transcript:\n";
    int shown = 0;
    for (std::size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        if (i < lines.size() && i < expected.size() && lines[i] == expected[i]) {
            continue;
        }
        if (++shown > 10) {
            std::cout << "  (further differences left out)\n";
            break;
        }
        std::cout << "  line " << i + 1 << "\n    expected: "
                  << (i < expected.size() ? "\"" + Show(expected[i]) + "\"" : "(no line)")
                  << "\n    actual:   "
                  << (i < lines.size() ? "\"" + Show(lines[i]) + "\"" : "(no line)") << '\n';
    }
    if (unterminated) {
        std::cout << "  the last line has no line break\n";
    }
    std::cout << "actual " << name << ":\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::cout << "  " << i + 1 << "\t" << Show(lines[i]) << '\n';
    }
    return false;
}

int Test(const fs::path& cli, const fs::path& program, const std::string& syntax) {
    const Transcript t = ReadTranscript(program);
    std::vector<std::string> argv{cli.string()};
    argv.insert(argv.end(), t.Args.begin(), t.Args.end());
    if (!syntax.empty()) {
        argv.insert(argv.end(), {"--syntax", syntax});
    }
    argv.push_back(t.Program);
    const quarnel::test::ChildResult outcome = Run(argv, program.parent_path(), t.Input);

    bool ok = Compare("standard output", t.Out, outcome.Out);
    const bool errCompared = !t.Err.empty() || t.Args.front() == "check";
    if (errCompared) {
        ok = Compare("standard error", t.Err, outcome.Err) && ok;
    }
    if (outcome.Signal != 0) {
        std::cout << "the runner was ended by signal " << outcome.Signal << "\n";
        ok = false;
    } else if (outcome.ExitCode != t.Exit) {
        std::cout << "exit code: expected " << t.Exit << ", actual " << outcome.ExitCode << '\n';
        ok = false;
    }
    if (!ok && !errCompared) {
        std::cout << "standard error of the runner:\n" << outcome.Err;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: program_test CLI PROGRAM [SYNTAX]\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN); // a runner that stops reading is no failure here
    try {
        return Test(fs::absolute(argv[1]), fs::absolute(argv[2]),
                    argc == 4 ? fs::absolute(argv[3]).string() : std::string());
    } catch (const std::exception& e) {
        std::cerr << "program_test: " << e.what() << '\n';
        return 2;
    }
}
