#pragma once
// A teacher's test file: named cases, each with the numbers typed at the
// prompts and what the program must show and leave behind.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarnel {

// How a run ends, as a case expects it and as grading finds it.
enum class TEnding {
    Normal,      // the end command or past the last line
    Failure,     // a failed command, division by zero for instance
    StepLimit,   // stopped after the case's step limit
    OutputLimit, // stopped after too many output lines (never expected)
};

// What a case compares line by line.
enum class TCompareMode {
    None,       // only cells, accumulator or ending
    Output,     // texts of print and values of the write command
    Transcript, // every console line, trace lines included
};

inline constexpr std::int64_t kDefaultStepLimit = 100000;
inline constexpr std::int64_t kDefaultOutputLimit = 10000;

struct TTestCase {
    std::string Name;
    int Line = 0;                    // of its header, counted from 1
    std::vector<std::string> Inputs; // as typed, decimal
    TCompareMode Compare = TCompareMode::None;
    std::vector<std::string> Expected;
    std::vector<std::pair<std::int32_t, std::int32_t>> Cells; // index, value
    std::optional<std::int32_t> Accumulator;
    TEnding Ending = TEnding::Normal;
    std::int64_t StepLimit = kDefaultStepLimit;
    std::int64_t OutputLimit = kDefaultOutputLimit;
    int Points = 1;
    // A hidden case shows students only its name and whether it passed.
    bool Visible = true;
};

inline constexpr int kMaxCasePoints = 1000;

struct TTestFile {
    std::vector<TTestCase> Cases;
    // The task for students from the [Aufgabe] section, line by line as
    // written (Windows-1252); empty without one.
    std::vector<std::string> Task;
    // The mnemonic set the exercise needs, a file beside the test file, as
    // written after "Syntax:" (Windows-1252); empty without one.
    std::string SyntaxFile;
    // Or the set written into the test file itself: the text of a Syntax.ini
    // from the [Syntax] section (Windows-1252), and the line of its header.
    std::optional<std::string> EmbeddedSyntax;
    int EmbeddedSyntaxLine = 0;
};

// A malformed test file. The text (Windows-1252) names the file, the line
// and what was expected there.
class TTestFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the bytes of a test file; UTF-8 (with or without a byte order mark)
// is recognised, anything else is read as Windows-1252. fileName
// (Windows-1252) only appears in messages. Throws TTestFileError.
TTestFile ParseTestFile(std::string_view bytes, const std::string& fileName);

// Reads and parses; an unreadable file, or one of more than kMaxFileLines
// lines, throws TFileError.
TTestFile ReadTestFile(const std::string& path);

// The extension of a test file that belongs to a program of the same name.
inline constexpr const char* kTestFileExtension = ".test";

} // namespace quarnel
