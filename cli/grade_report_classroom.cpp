// GitHub Classroom's autograding result, as its grading reporter reads it:
// one test per program and case, scored with the case's points. The
// reporter adds up the scores; a test file that cannot be used is an error
// of the assignment, not a failed test.

#include "grade_report.h"

namespace quarnel::cli {

namespace {

class TClassroomReport : public TGradeReport {
public:
    explicit TClassroomReport(std::ostream& out) : Out(out) {}

    bool Broken(const std::string& testFile, const std::string& message) override {
        Out << "{\"version\": 1, \"status\": \"error\", \"max_score\": 0, \"message\": "
            << JsonText(message) << ",\n \"tests\": [{\"name\": " << JsonText(PathUtf8(testFile))
            << ", \"status\": \"error\", \"message\": " << JsonText(message)
            << ", \"score\": 0}]}\n";
        return true;
    }

    void Begin(const std::string& testFile, const TTestFile& tests) override {
        Tests = &tests;
        Out << "{\"version\": 1, \"filename\": " << JsonText(PathUtf8(testFile))
            << ",\n \"tests\": [";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        const std::string name = PathUtf8(program);
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TTestCase& testCase = Tests->Cases[i];
            const TCaseResult& c = result.Cases[i];
            Out << (Written++ ? ",\n  " : "\n  ")
                << "{\"name\": " << JsonText(name + ": " + CaseName(testCase))
                << ", \"status\": " << (c.Passed ? "\"pass\"" : "\"fail\"")
                << ", \"message\": " << JsonText(StudentMessage(testCase, c))
                << ", \"line_no\": " << testCase.Line
                << ", \"score\": " << (c.Passed ? testCase.Points : 0) << '}';
        }
        AllPassed = AllPassed && result.AllPassed();
        Out.flush();
    }

    void End(const TGradeTotals& totals) override {
        Out << "\n ],\n \"max_score\": " << PointsPossible(*Tests) * totals.Programs
            << ", \"status\": " << (AllPassed ? "\"pass\"" : "\"fail\"") << "}\n";
    }

private:
    std::ostream& Out;
    const TTestFile* Tests = nullptr;
    long Written = 0;
    bool AllPassed = true;
};

} // namespace

std::unique_ptr<TGradeReport> MakeClassroomReport(std::ostream& out) {
    return std::make_unique<TClassroomReport>(out);
}

} // namespace quarnel::cli
