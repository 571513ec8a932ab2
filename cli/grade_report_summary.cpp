// The class at a glance: per case, how many programs passed it, which is
// what a teacher reads first to see which part of an exercise the class has
// not understood. Only a counter per case is kept, whatever the class size.

#include "grade_report.h"

#include <vector>

namespace quarnel::cli {

namespace {

class TSummaryReport : public TGradeReport {
public:
    explicit TSummaryReport(std::ostream& out) : Out(out) {}

    void Begin(const std::string&, const TTestFile& tests) override {
        Tests = &tests;
        Passed.assign(tests.Cases.size(), 0);
    }

    void Program(const std::string&, const TSubmissionResult& result) override {
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            Passed[i] += result.Cases[i].Passed ? 1 : 0;
        }
        PointsSum += PointsReached(result, *Tests);
    }

    void End(const TGradeTotals& totals) override {
        const auto programs = [](long n, long of) {
            return std::to_string(n) + " von " + std::to_string(of) +
                   (of == 1 ? " Programm" : " Programmen");
        };
        for (std::size_t i = 0; i < Passed.size(); ++i) {
            const TTestCase& testCase = Tests->Cases[i];
            Out << "Fall \u201E" << Shown(CaseName(testCase))
                << "\u201C: " << programs(Passed[i], totals.Programs) << " bestanden ("
                << Percent(Passed[i], totals.Programs) << " %)";
            if (!testCase.Visible) {
                Out << ", verborgen";
            }
            Out << '\n';
        }
        Out << "Gesamt: " << programs(totals.ProgramsPassed, totals.Programs)
            << " vollst\u00E4ndig bestanden; im Mittel " << Tenths(PointsSum, totals.Programs)
            << " von " << PointsPossible(*Tests) << " Punkten\n";
        Out.flush();
    }

private:
    static long Percent(long part, long whole) {
        return whole == 0 ? 0 : (part * 100 + whole / 2) / whole;
    }

    // German decimal comma, one place.
    static std::string Tenths(long sum, long count) {
        const long tenths = count == 0 ? 0 : (sum * 10 + count / 2) / count;
        return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10);
    }

    std::ostream& Out;
    const TTestFile* Tests = nullptr;
    std::vector<long> Passed;
    long PointsSum = 0;
};

} // namespace

std::unique_ptr<TGradeReport> MakeSummaryReport(std::ostream& out) {
    return std::make_unique<TSummaryReport>(out);
}

} // namespace quarnel::cli
