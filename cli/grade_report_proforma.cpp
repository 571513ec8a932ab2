// The ProFormA 2.0 response of German grading back ends (Praktomat, Graja,
// Grappa), with separate test feedback: one test-response per case, scored
// 1 or 0, since the task's grading hints weigh its tests. A student reads the
// student feedback only; a hidden case tells its difference to the teacher.

#include "grade_report.h"

#include "text1252.h"

namespace quarnel::cli {

namespace {

// Every response, from Program or Broken, opens with kHead and ends with kTail, so each is a
// complete ProFormA document in itself.
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<response xmlns=\"urn:proforma:v2.0\" lang=\"de\">\n"
                              "  <separate-test-feedback>\n";
// QUARNEL_VERSION must expand to a string literal, since it is joined to the neighbouring literals
// at compile time.
constexpr const char* kTail = "  </separate-test-feedback>\n  <files/>\n"
                              "  <response-meta-data>\n"
                              "    <grader-engine name=\"quarnel32-cli\" version=\"" QUARNEL_VERSION
                              "\"/>\n  </response-meta-data>\n</response>\n";

// Builds a student- or teacher-feedback element named after who; title and content are escaped
// here, so callers pass them as unescaped UTF-8.
std::string Feedback(const char* who, const char* level, const std::string& title,
                     const std::string& content) {
    return std::string("<") + who + "-feedback level=\"" + level + "\"><title>" + XmlText(title) +
           "</title><content format=\"plaintext\">" + XmlText(content) + "</content></" + who +
           "-feedback>";
}

class TProFormAReport : public TSubmissionReport {
public:
    using TSubmissionReport::TSubmissionReport;

    // The teacher sees the real message, the student only a fixed note, and the single
    // test-response is marked is-internal-error with score 0.
    bool Broken(const std::string&, const std::string& message) override {
        Out << kHead << "    <submission-feedback-list>\n      "
            << Feedback("teacher", "error", "Testdatei", message)
            << "\n    </submission-feedback-list>\n    <tests-response>\n"
               "      <test-response id=\"quarnel\"><test-result>"
               "<result is-internal-error=\"true\"><score>0</score></result>"
               "<feedback-list>"
            << Feedback("student", "error", "Interner Fehler",
                        "Die Aufgabe kann gerade nicht bewertet werden; das liegt nicht an "
                        "Ihrer L\u00F6sung.")
            << "</feedback-list></test-result></test-response>\n    </tests-response>\n"
            << kTail;
        return true;
    }

    // Writes a whole response per program, so a run over several programs writes several XML
    // documents one after another.
    void Program(const std::string&, const TSubmissionResult& result) override {
        Out << kHead << "    <submission-feedback-list>\n      "
            << Feedback("student", "info", "Punkte", PointsText(result, *Tests));
        for (const std::string& message : result.Messages) {
            Out << "\n      " << Feedback("student", "error", "Programm", Cp1252ToUtf8(message));
        }
        Out << "\n    </submission-feedback-list>\n    <tests-response>\n";
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TTestCase& testCase = Tests->Cases[i];
            const TCaseResult& c = result.Cases[i];
            const std::string title = "Fall \u201E" + CaseName(testCase) + "\u201C";
            const char* level = c.Passed ? "info" : "error";
            // A case's points read as reached of possible: a failed case worth 2 points shows as
            // PointsText(0, 2).
            const std::string points = PointsText(c.Passed ? testCase.Points : 0, testCase.Points);
            const std::string said = c.Passed ? "bestanden" : StudentMessage(testCase, c);
            // Test-response ids count from 1 in case order.
            Out << "      <test-response id=\"" << i + 1 << "\"><test-result><result><score>"
                << (c.Passed ? 1 : 0) << "</score></result><feedback-list>"
                << Feedback("student", level, title, said + " (" + points + ")");
            // The teacher also gets the case's own message, which for a hidden case tells what the
            // student's text leaves out.
            if (!c.Passed) {
                Out << Feedback("teacher", level, title, Cp1252ToUtf8(c.Message));
            }
            Out << "</feedback-list></test-result></test-response>\n";
        }
        Out << "    </tests-response>\n" << kTail;
        Out.flush();
    }
};

} // namespace

std::unique_ptr<TGradeReport> MakeProFormAReport(std::ostream& out) {
    return std::make_unique<TProFormAReport>(out);
}

} // namespace quarnel::cli
