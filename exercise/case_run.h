#pragma once
// Runs one test case against a program on a fresh machine and finds the
// first difference from what the case expects.

#include "exercise_file.h"
#include "text_line_list.h"

#include <string>
#include <vector>

namespace quarnel {

class TSyntax;

struct TCaseResult {
    bool Passed = false;
    // The first difference, German and Windows-1252, beginning with
    // "Fall „name“: "; empty for a passed case.
    std::string Message;
    TEnding Ending = TEnding::Normal;
    // What the case compares, as the program produced it: the output lines,
    // or the console lines for a transcript case; for showing beside the
    // expected lines, so bounded. At most kExtraActualLines more lines than
    // the case expects, and then a last line "--- N weitere Zeilen nicht
    // angezeigt ---"; a line longer than kActualLineBytes (and than the
    // line expected there) is cut and says so.
    std::vector<std::string> Actual;
};

inline constexpr std::size_t kExtraActualLines = 100;
inline constexpr std::size_t kActualLineBytes = 200;

// The program must have passed the syntax test. Registers and cells start
// at 0 for every case, so cases never depend on each other. Throws
// TStackSizeError when the syntax's stack size cannot be a stack.
TCaseResult RunCase(const TTextLineList& program, TSyntax& syntax, const TTestCase& testCase);

// Two lines count as equal when they differ only in blanks and TABs at the
// ends or in the length of a run of them: teachers type expected lines by
// hand, and trace lines hold TABs.
std::string NormalizeBlanks(std::string_view text);

// Whether row `row` of a case's comparison differs as grading compares: the
// lines are unequal by NormalizeBlanks, or only one side has the row. A case
// that compares nothing has no differing row.
bool RowDiffers(const TTestCase& testCase, const std::vector<std::string>& actual, std::size_t row);

} // namespace quarnel
