// Files at the size limits, run by the real runner with its address space
// limited: a file refused for its line count is refused before it costs
// memory, a program of a million lines is checked, run and graded within a
// small multiple of its size, and a program flooding its output is graded
// without keeping the flood.

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

namespace quarnel {
namespace {

using test::ChildResult;
using test::ChildSetup;
using test::RunChild;
using test::TempDir;

constexpr std::size_t kMiB = 1024 * 1024;

// The files, made once for the suite: 64 MB are slow to write.
class MemoryBound : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        Dir = new TempDir;
        // 64 MiB of line breaks: refused for its 67 million lines.
        Dir->Write("umbrueche.txt", std::string(64 * kMiB - 1, '\n'));
        // A million lines of 64 bytes, every one a label: the largest
        // program that may be read, 64 MB.
        std::string text;
        text.reserve(64 * kMiB);
        for (int i = 0; i < 999999; ++i) {
            const std::string number = std::to_string(i);
            text += ":Marke" + std::string(57 - number.size(), 'x') + number + '\n';
        }
        text += "end.";
        Dir->Write("marken.txt", text);
        // Lines of 64 KiB and of 1 MiB in an endless loop, graded up to the
        // output limit.
        Dir->Write("breit.txt", ":l\nprint " + std::string(64 * 1024, 'w') + "\ngoto :l\nend.\n");
        Dir->Write("riesig.txt", ":l\nprint " + std::string(kMiB, 'r') + "\ngoto :l\nend.\n");
        Dir->Write("schritte.test", "[Fall: a]\nEnde: Schrittgrenze\n");
        Dir->Write("ausgabe.test", "[Fall: a]\nAusgabe: x\n");
        Dir->Write("kurz.test", "Ausgabegrenze: 500\n[Fall: a]\nAusgabe: x\n");
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    static TempDir* Dir;
};

TempDir* MemoryBound::Dir = nullptr;

struct Case {
    std::vector<std::string> args; // files by their names in the suite's folder
    std::size_t limit;
    int code;
    const char* shown; // in standard output or error
};

const char* const kTooLong = "kann nicht gelesen werden: Sie hat mehr als 1000000 Zeilen.";

const Case kCases[] = {
    {{"check", "umbrueche.txt"}, 256 * kMiB, 2, kTooLong},
    {{"run", "umbrueche.txt"}, 256 * kMiB, 2, kTooLong},
    {{"test", "--jobs", "1", "schritte.test", "umbrueche.txt"}, 256 * kMiB, 1, kTooLong},
    // Six times the file's size, the runner's own code and stacks included.
    {{"check", "marken.txt"}, 400 * kMiB, 0, "keine Syntax-Fehler gefunden"},
    {{"run", "marken.txt"}, 400 * kMiB, 0, "wurde nicht verwendet"},
    {{"test", "--jobs", "1", "schritte.test", "marken.txt"},
     400 * kMiB,
     0,
     "1 von 1 Fall bestanden"},
    // Kept whole, 10,000 lines of 64 KiB took 640 MiB, 500 of 1 MiB 500 MiB.
    {{"test", "--jobs", "1", "ausgabe.test", "breit.txt"}, 128 * kMiB, 1, "Ausgabegrenze erreicht"},
    {{"test", "--jobs", "1", "kurz.test", "riesig.txt"}, 128 * kMiB, 1, "Ausgabegrenze erreicht"},
};

TEST_P(MemoryBound, RunsWithinItsLimit) {
    SKIP_WITHOUT_ADDRESS_SPACE_LIMITS();
    const Case& c = kCases[GetParam()];
    ChildSetup setup;
    setup.Args = {QUARNEL_BIN_DIR "/quarnel32-cli"};
    for (const std::string& arg : c.args) {
        setup.Args.push_back(arg.find('.') != std::string::npos ? Dir->File(arg) : arg);
    }
    setup.AddressSpace = c.limit;
    const ChildResult outcome = RunChild(setup);
    EXPECT_EQ(outcome.ExitCode, c.code) << outcome.Err.substr(0, 300);
    EXPECT_NE((outcome.Out + outcome.Err).find(c.shown), std::string::npos)
        << outcome.Out.substr(0, 300) << outcome.Err.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(Files, MemoryBound, testing::Range(0, static_cast<int>(std::size(kCases))),
                         [](const auto& info) {
                             const Case& c = kCases[info.param];
                             std::string name = c.args.front() + "_" + c.args.back();
                             for (char& ch : name) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

} // namespace
} // namespace quarnel
