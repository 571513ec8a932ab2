#pragma once
// The formats of the runner's test command. Each program's result is
// written as soon as it is known, so a class of any size is graded with the
// memory of a few programs.

#include "submission.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quarnel::cli {

struct TGradeTotals {
    int Programs = 0;
    int ProgramsPassed = 0;
    long Cases = 0;
    long CasesPassed = 0;

    void Count(const TSubmissionResult& result);
};

class TGradeReport {
public:
    virtual ~TGradeReport() = default;
    // testFile is the name as given on the command line.
    virtual void Begin(const std::string& testFile, const TTestFile& tests) = 0;
    virtual void Program(const std::string& program, const TSubmissionResult& result) = 0;
    virtual void End(const TGradeTotals& totals) = 0;
};

// "text", "csv", "json" or "junit"; nothing for any other name. Writes UTF-8.
std::unique_ptr<TGradeReport> MakeGradeReport(std::string_view format, std::ostream& out);

// The JSON and JUnit formats, from their own file; nothing for another name.
std::unique_ptr<TGradeReport> MakeMarkupReport(std::string_view format, std::ostream& out);

// A name from the command line as UTF-8: it usually is already; bytes that
// are not are taken as Windows-1252.
std::string PathUtf8(const std::string& path);

} // namespace quarnel::cli
