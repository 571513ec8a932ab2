// Moodle CodeRunner's combinator grader result, so that a question's
// template can call the runner and print its report: the fraction of the
// points reached, one row per case after a header row. CodeRunner shows a
// row marked ishidden to the teacher alone, so that row may tell the
// difference; the prologue and epilogue are read by the student.

#include "grade_report.h"

#include "text1252.h"

namespace quarnel::cli {

namespace {

std::string Paragraph(const std::string& utf8) {
    return "<p>" + XmlText(utf8) + "</p>";
}

class TCodeRunnerReport : public TSubmissionReport {
public:
    using TSubmissionReport::TSubmissionReport;

    bool Broken(const std::string&, const std::string& message) override {
        // A combinator grader has no internal error of its own (its result
        // knows only fraction, prologue, table, epilogue and a few display
        // switches; an unknown key is not for it): no marks, no table, and
        // the prologue says whose fault it is.
        Out << "{\"fraction\": 0.0, \"prologuehtml\": "
            << JsonText(Paragraph("Interner Fehler der Aufgabe, nicht der L\u00F6sung: " + message))
            << "}\n";
        return true;
    }

    void Program(const std::string&, const TSubmissionResult& result) override {
        std::string prologue;
        for (const std::string& message : result.Messages) {
            prologue += Paragraph(Cp1252ToUtf8(message));
        }
        const long possible = PointsPossible(*Tests);
        const double fraction = possible == 0
                                    ? (result.AllPassed() ? 1.0 : 0.0)
                                    : static_cast<double>(PointsReached(result, *Tests)) / possible;
        Out << "{\"fraction\": " << fraction << ",\n \"prologuehtml\": " << JsonText(prologue)
            << ",\n \"testresults\": [[\"iscorrect\", \"Fall\", \"Punkte\", \"Meldung\", "
               "\"ishidden\"]";
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TTestCase& testCase = Tests->Cases[i];
            const TCaseResult& c = result.Cases[i];
            // 1 and 0, as CodeRunner's documentation gives them.
            Out << ",\n  [" << (c.Passed ? 1 : 0) << ", " << JsonText(CaseName(testCase)) << ", "
                << (c.Passed ? testCase.Points : 0) << ", " << JsonText(Cp1252ToUtf8(c.Message))
                << ", " << (testCase.Visible ? 0 : 1) << ']';
        }
        Out << "],\n \"epiloguehtml\": " << JsonText(Paragraph(PointsText(result, *Tests)))
            << "}\n";
        Out.flush();
    }
};

} // namespace

std::unique_ptr<TGradeReport> MakeCodeRunnerReport(std::ostream& out) {
    return std::make_unique<TCodeRunnerReport>(out);
}

} // namespace quarnel::cli
