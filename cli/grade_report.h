#pragma once
// The formats of the runner's test command. Each program's result is
// written as soon as it is known, so a class of any size is graded with the
// memory of a few programs.

#include "submission.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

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
    // The teacher's test file cannot be read or is malformed, or the
    // mnemonic set it brings cannot be used (message in UTF-8): formats read by grading systems say
    // so as their own internal error, so that no student is failed for it. False when the format
    // has no such report and the message goes to the error output alone.
    virtual bool Broken(const std::string& /*testFile*/, const std::string& /*message*/) {
        return false;
    }
    // testFile is the name as given on the command line.
    virtual void Begin(const std::string& testFile, const TTestFile& tests) = 0;
    virtual void Program(const std::string& program, const TSubmissionResult& result) = 0;
    virtual void End(const TGradeTotals& totals) = 0;
};

// A report of one submission, written whole when its result is known.
class TSubmissionReport : public TGradeReport {
public:
    explicit TSubmissionReport(std::ostream& out) : Out(out) {}
    void Begin(const std::string&, const TTestFile& tests) override { Tests = &tests; }
    void End(const TGradeTotals&) override {}

protected:
    std::ostream& Out;
    const TTestFile* Tests = nullptr;
};

// The names --format knows, in the order the usage lists them.
extern const std::vector<std::string_view> kGradeFormats;
// "text, csv, … lastJoin proforma".
std::string GradeFormatList(const char* lastJoin);

// One of kGradeFormats; nothing for any other name. Writes UTF-8.
std::unique_ptr<TGradeReport> MakeGradeReport(std::string_view format, std::ostream& out);

// The JSON and JUnit formats, from their own file; nothing for another name.
std::unique_ptr<TGradeReport> MakeMarkupReport(std::string_view format, std::ostream& out);

// The formats of grading systems, each from its own file.
std::unique_ptr<TGradeReport> MakeTapReport(std::ostream& out);
std::unique_ptr<TGradeReport> MakeClassroomReport(std::ostream& out);
std::unique_ptr<TGradeReport> MakeCodeRunnerReport(std::ostream& out);
std::unique_ptr<TGradeReport> MakeProFormAReport(std::ostream& out);
// Per case, how many programs passed it.
std::unique_ptr<TGradeReport> MakeSummaryReport(std::ostream& out);

// Points of the passed cases; a program that failed its syntax test or
// could not be read reaches none.
long PointsReached(const TSubmissionResult& result, const TTestFile& tests);
long PointsPossible(const TTestFile& tests);
// "3 von 5 Punkten", UTF-8.
std::string PointsText(long reached, long possible);
std::string PointsText(const TSubmissionResult& result, const TTestFile& tests);

// What a student may read about a case, UTF-8: the first difference, or for
// a hidden case only that it failed, since the difference would tell its
// inputs or expected lines. Empty for a passed case.
std::string StudentMessage(const TTestCase& testCase, const TCaseResult& result);

// A case's name, UTF-8.
std::string CaseName(const TTestCase& testCase);

// For a terminal: control characters as \x1B and the like, TAB kept.
std::string Shown(std::string_view utf8);

std::string JsonText(std::string_view utf8);
// Also for attributes: TAB, LF and CR are written as references.
std::string XmlText(std::string_view utf8);

// A name from the command line as UTF-8: it usually is already; bytes that
// are not are taken as Windows-1252.
std::string PathUtf8(const std::string& path);

} // namespace quarnel::cli
