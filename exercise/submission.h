#pragma once
// Grading one program against every case of a test file.

#include "case_run.h"
#include "exercise_file.h"
#include "text_line_list.h"

#include <string>
#include <vector>

namespace quarnel {

class TSyntax;

struct TSubmissionResult {
    enum class TStatus { Graded, SyntaxError, Unreadable };

    TStatus Status = TStatus::Graded;
    // The checker's messages (at most kSyntaxMessageLimit and the line that
    // counts the rest), or the reason the file could not be read
    // (Windows-1252).
    std::vector<std::string> Messages;
    // One per case of the test file, in its order, whatever the status.
    std::vector<TCaseResult> Cases;

    int PassedCount() const;
    bool AllPassed() const { return PassedCount() == static_cast<int>(Cases.size()); }
};

// The syntax test first, as a run does; a program that fails it, or an
// empty one, fails every case. The syntax is copied, so one syntax may
// serve several threads. Throws TStackSizeError.
TSubmissionResult GradeProgram(const TTextLineList& program, const TSyntax& syntax,
                               const TTestFile& tests);

// Reads the program file first; an unreadable one fails every case.
TSubmissionResult GradeSubmission(const std::string& path, const TSyntax& syntax,
                                  const TTestFile& tests);

} // namespace quarnel
