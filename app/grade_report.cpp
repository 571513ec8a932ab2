/*
 * Writes the grading results as text or as semicolon-separated CSV, both through the TGradeReport
 * interface. The caller calls Begin once, Program once for each submission and End with the
 * totals. Both formats flush after each program, so results show up while grading goes on. Test
 * and message texts are Windows-1252 and are converted to UTF-8 on output. MakeGradeReport picks
 * the format by name and hands any other name to MakeMarkupReport.
 */
#include "grade_report.h"

#include "text1252.h"

namespace quarnel::cli {

namespace {

std::string Utf8(std::string_view cp1252) {
    return Cp1252ToUtf8(cp1252);
}

// The word follows the total, not the passed count: (0, 1) gives "0 von 1 Fall", and (1, 3) gives
// "1 von 3 F\xE4llen", still Windows-1252.
std::string CountOf(long passed, long total, const char* one, const char* many) {
    return std::to_string(passed) + " von " + std::to_string(total) + " " +
           (total == 1 ? one : many);
}

class TTextReport : public TGradeReport {
public:
    explicit TTextReport(std::ostream& out) : Out(out) {}

    // Program looks up a case name by its position in the result, so Begin must come first, the
    // test file must outlive the report, and the results must list the cases in the test file's
    // order.
    void Begin(const std::string&, const TTestFile& tests) override { Tests = &tests; }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        const std::string name = PathUtf8(program);
        Out << "== " << name << '\n';
        if (result.Status == TSubmissionResult::TStatus::Graded) {
            for (std::size_t i = 0; i < result.Cases.size(); ++i) {
                const TCaseResult& c = result.Cases[i];
                if (c.Passed) {
                    Out << "bestanden: Fall \u201E" << Utf8(Tests->Cases[i].Name) << "\u201C\n";
                } else {
                    Out << "FEHLER:    " << Utf8(c.Message) << '\n';
                }
            }
        } else {
            // A submission that was not graded has no cases, only messages; just a syntax error
            // gets a heading.
            if (result.Status == TSubmissionResult::TStatus::SyntaxError) {
                Out << "Syntaxtest nicht bestanden:\n";
            }
            for (const std::string& message : result.Messages) {
                Out << "  " << Utf8(message) << '\n';
            }
        }
        Out << name << ": "
            << Utf8(CountOf(result.PassedCount(), static_cast<long>(result.Cases.size()), "Fall",
                            "F\xE4llen"))
            << " bestanden\n\n";
        Out.flush();
    }

    void End(const TGradeTotals& totals) override {
        Out << "Gesamt: "
            << Utf8(CountOf(totals.ProgramsPassed, totals.Programs, "Programm", "Programmen"))
            << " vollst\u00E4ndig bestanden, "
            << Utf8(CountOf(totals.CasesPassed, totals.Cases, "Fall", "F\xE4llen"))
            << " bestanden\n";
    }

private:
    std::ostream& Out;
    const TTestFile* Tests = nullptr;
};

// Semicolons, as German spreadsheets expect them.
class TCsvReport : public TGradeReport {
public:
    explicit TCsvReport(std::ostream& out) : Out(out) {}

    // Header row: three fixed columns, one column for each test case, then the remark.
    void Begin(const std::string&, const TTestFile& tests) override {
        Out << "Programm;Bestanden;F\u00E4lle";
        for (const TTestCase& c : tests.Cases) {
            Out << ';' << Field(Utf8(c.Name));
        }
        Out << ";Bemerkung\n";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        Out << Field(PathUtf8(program)) << ';' << result.PassedCount() << ';'
            << result.Cases.size();
        for (const TCaseResult& c : result.Cases) {
            Out << ';' << (c.Passed ? '1' : '0');
        }
        Out << ';' << Remark(result) << '\n';
        Out.flush();
    }

    void End(const TGradeTotals&) override {}

private:
    // Quotes a field only when it holds ';', '"', CR or LF, and doubles each inner quote: a;b"c
    // becomes "a;b""c".
    static std::string Field(const std::string& text) {
        if (text.find_first_of(";\"\r\n") == std::string::npos) {
            return text;
        }
        std::string quoted = "\"";
        for (char c : text) {
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        return quoted + '"';
    }

    // Graded rows get an empty remark.
    static const char* Remark(const TSubmissionResult& result) {
        switch (result.Status) {
        case TSubmissionResult::TStatus::SyntaxError:
            return "Syntaxtest nicht bestanden";
        case TSubmissionResult::TStatus::Unreadable:
            return "Datei nicht lesbar";
        case TSubmissionResult::TStatus::Graded:
            break;
        }
        return "";
    }

    std::ostream& Out;
};

} // namespace

void TGradeTotals::Count(const TSubmissionResult& result) {
    ++Programs;
    // A program counts as passed only when AllPassed holds for it.
    ProgramsPassed += result.AllPassed() ? 1 : 0;
    Cases += static_cast<long>(result.Cases.size());
    CasesPassed += result.PassedCount();
}

std::string PathUtf8(const std::string& path) {
    // Text that is already valid UTF-8 is kept as it is; any other bytes are read as Windows-1252.
    return IsValidUtf8(path) ? path : Cp1252ToUtf8(path);
}

std::unique_ptr<TGradeReport> MakeGradeReport(std::string_view format, std::ostream& out) {
    if (format == "text") {
        return std::make_unique<TTextReport>(out);
    }
    if (format == "csv") {
        return std::make_unique<TCsvReport>(out);
    }
    return MakeMarkupReport(format, out);
}

} // namespace quarnel::cli
