// TAP version 14, as prove and most CI harnesses read it: one test point
// per program and case, a YAML block with the difference under each failure,
// the plan at the end since the number of programs is known only there.

#include "grade_report.h"

namespace quarnel::cli {

namespace {

// In a test point's description '#' would start a directive and '\' is the
// escape; harnesses print it to a terminal, so control characters (line
// breaks included) are shown as \x0A and the like.
std::string Description(std::string_view utf8) {
    std::string out;
    for (char c : Shown(utf8)) {
        if (c == '#' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

class TTapReport : public TGradeReport {
public:
    explicit TTapReport(std::ostream& out) : Out(out) {}

    bool Broken(const std::string&, const std::string& message) override {
        Out << "TAP version 14\nBail out! " << Description(message) << '\n';
        return true;
    }

    void Begin(const std::string&, const TTestFile& tests) override {
        Tests = &tests;
        Out << "TAP version 14\n";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        const std::string name = PathUtf8(program);
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TTestCase& testCase = Tests->Cases[i];
            const TCaseResult& c = result.Cases[i];
            Out << (c.Passed ? "ok " : "not ok ") << ++TestPoints << " - "
                << Description(name + ": " + CaseName(testCase)) << '\n';
            if (!c.Passed) {
                // A JSON string is a YAML double-quoted scalar.
                Out << "  ---\n  message: " << JsonText(StudentMessage(testCase, c))
                    << "\n  severity: fail\n  points: 0\n  max_points: " << testCase.Points
                    << "\n  ...\n";
            }
        }
        Out << "# " << Description(name) << ": " << PointsText(result, *Tests) << '\n';
        Out.flush();
    }

    void End(const TGradeTotals&) override { Out << "1.." << TestPoints << '\n'; }

private:
    std::ostream& Out;
    const TTestFile* Tests = nullptr;
    long TestPoints = 0; // test points written so far
};

} // namespace

std::unique_ptr<TGradeReport> MakeTapReport(std::ostream& out) {
    return std::make_unique<TTapReport>(out);
}

} // namespace quarnel::cli
