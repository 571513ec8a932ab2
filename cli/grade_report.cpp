/*
 * Builds the grading reports and the helpers they share for counts, points and shown text.
 * MakeGradeReport creates the text or CSV report defined here, or hands the format to other
 * factories. A report gets Begin with the test file, whose address it keeps, then Program once per
 * submission, then End with the totals, so Begin must come first and the test file must outlive
 * the report. Names and messages are CP1252 and pass through Utf8, which converts them and then
 * escapes control characters; paths go through PathUtf8. Case i of a result is always paired with
 * case i of the test file.
 */
#include "grade_report.h"

#include "text1252.h"

namespace quarnel::cli {

// What the report shows comes from the students' files, binary ones
// included. A terminal would obey their control characters (ESC starts a
// command that can clear the screen or retitle the window, and so does the
// C1 control U+009B), so they are shown as \x1B and the like. TAB stays.
std::string Shown(std::string_view utf8) {
    // Works byte by byte. C0 controls other than tab, DEL, and C1 controls in their two-byte UTF-8
    // form (C2 80 to C2 9F) become \x with two hex digits: byte 1B gives "\x1B", and bytes C2 9B
    // give "\x9B". All other bytes, other multibyte sequences included, are copied unchanged.
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // 0x100 lies outside any byte value, so it marks a byte that is kept.
        unsigned code = 0x100; // none
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            code = byte;
        } else if (byte == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                code = next;
                ++i;
            }
        }
        if (code == 0x100) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out.push_back(kHex[code >> 4]);
        out.push_back(kHex[code & 0xF]);
    }
    return out;
}

namespace {

std::string Utf8(std::string_view cp1252) {
    return Shown(Cp1252ToUtf8(cp1252));
}

// The noun follows total, not passed: "0 von 1 Fall", but "1 von 2 Fällen".
std::string CountOf(long passed, long total, const char* one, const char* many) {
    return std::to_string(passed) + " von " + std::to_string(total) + " " +
           (total == 1 ? one : many);
}

class TTextReport : public TGradeReport {
public:
    explicit TTextReport(std::ostream& out) : Out(out) {}

    void Begin(const std::string&, const TTestFile& tests) override { Tests = &tests; }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        const std::string name = Shown(PathUtf8(program));
        Out << "== " << name << '\n';
        // Only graded results list their cases. A syntax error gets a heading over its messages,
        // and other statuses show their messages alone.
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
            if (result.Status == TSubmissionResult::TStatus::SyntaxError) {
                Out << "Syntaxtest nicht bestanden:\n";
            }
            for (const std::string& message : result.Messages) {
                Out << "  " << Utf8(message) << '\n';
            }
        }
        // Written for every status; a result without cases reads "0 von 0 Fällen".
        Out << name << ": "
            << Utf8(CountOf(result.PassedCount(), static_cast<long>(result.Cases.size()), "Fall",
                            "F\xE4llen"))
            << " bestanden, " << PointsText(result, *Tests) << "\n\n";
        // Flushed per program, so each block appears when it is done and a failed write is found
        // by the caller's check after that program.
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

// Semicolons, as German spreadsheets expect them, and a byte order mark,
// without which they take UTF-8 for the ANSI code page.
class TCsvReport : public TGradeReport {
public:
    explicit TCsvReport(std::ostream& out) : Out(out) {}

    void Begin(const std::string&, const TTestFile& tests) override {
        Tests = &tests;
        // The first three bytes are the UTF-8 byte order mark. Five fixed columns are followed by
        // one column per test case and a final remark column.
        Out << "\xEF\xBB\xBFProgramm;Bestanden;F\u00E4lle;Punkte;H\u00F6chstpunkte";
        for (const TTestCase& c : tests.Cases) {
            Out << ';' << Field(Utf8(c.Name));
        }
        Out << ";Bemerkung\n";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        Out << Field(Shown(PathUtf8(program))) << ';' << result.PassedCount() << ';'
            << result.Cases.size() << ';' << PointsReached(result, *Tests) << ';'
            << PointsPossible(*Tests);
        for (const TCaseResult& c : result.Cases) {
            Out << ';' << (c.Passed ? '1' : '0');
        }
        Out << ';' << Field(Remark(result)) << '\n';
        Out.flush();
    }

    void End(const TGradeTotals&) override {}

private:
    // Names come from students and teachers: a spreadsheet would take a cell
    // beginning with =, +, - or @ for a formula (one that may fetch or run
    // things), so such a cell begins with an apostrophe, which it shows as
    // text.
    static std::string Field(const std::string& shown) {
        // A leading tab or carriage return is treated like a formula sign. A formula cell is
        // always quoted: "=A1" becomes "'=A1" inside double quotes.
        const bool formula = !shown.empty() && std::string_view("=+-@\t\r").find(shown.front()) !=
                                                   std::string_view::npos;
        const std::string text = formula ? "'" + shown : shown;
        if (!formula && text.find_first_of(";\"\r\n") == std::string::npos) {
            return text;
        }
        std::string quoted = "\"";
        for (char c : text) {
            // Inner quotes are doubled, so a"b becomes "a""b".
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        return quoted + '"';
    }

    // Unreadable files and syntax errors get a fixed remark. For graded results, each failed case
    // that hit the output limit, or hit the step limit when its test case did not expect that
    // ending, is listed. For example: Schrittgrenze erreicht in Fall „A“, Ausgabegrenze erreicht
    // in Fall „B“. With none, the remark is empty.
    std::string Remark(const TSubmissionResult& result) const {
        switch (result.Status) {
        case TSubmissionResult::TStatus::SyntaxError:
            return "Syntaxtest nicht bestanden";
        case TSubmissionResult::TStatus::Unreadable:
            return "Datei nicht lesbar";
        case TSubmissionResult::TStatus::Graded:
            break;
        }
        // An endless loop or runaway output is what a teacher looks at first.
        std::string remark;
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TCaseResult& c = result.Cases[i];
            const TTestCase& testCase = Tests->Cases[i];
            const bool steps =
                c.Ending == TEnding::StepLimit && testCase.Ending != TEnding::StepLimit;
            if (!c.Passed && (steps || c.Ending == TEnding::OutputLimit)) {
                remark += (remark.empty() ? "" : ", ") +
                          std::string(steps ? "Schrittgrenze" : "Ausgabegrenze") +
                          " erreicht in Fall \u201E" + Utf8(testCase.Name) + "\u201C";
            }
        }
        return remark;
    }

    std::ostream& Out;
    const TTestFile* Tests = nullptr;
};

} // namespace

// A program counts as passed only when AllPassed holds; case counts add up across programs.
void TGradeTotals::Count(const TSubmissionResult& result) {
    ++Programs;
    ProgramsPassed += result.AllPassed() ? 1 : 0;
    Cases += static_cast<long>(result.Cases.size());
    CasesPassed += result.PassedCount();
}

// Adds the points of each passed case, taken from the test case with the same index.
long PointsReached(const TSubmissionResult& result, const TTestFile& tests) {
    long points = 0;
    for (std::size_t i = 0; i < result.Cases.size(); ++i) {
        points += result.Cases[i].Passed ? tests.Cases[i].Points : 0;
    }
    return points;
}

long PointsPossible(const TTestFile& tests) {
    long points = 0;
    for (const TTestCase& c : tests.Cases) {
        points += c.Points;
    }
    return points;
}

std::string PointsText(long reached, long possible) {
    return CountOf(reached, possible, "Punkt", "Punkten");
}

std::string PointsText(const TSubmissionResult& result, const TTestFile& tests) {
    return PointsText(PointsReached(result, tests), PointsPossible(tests));
}

std::string CaseName(const TTestCase& testCase) {
    return Cp1252ToUtf8(testCase.Name);
}

// Passed cases give an empty text. For a hidden case only its name is told, never the result's own
// message.
std::string StudentMessage(const TTestCase& testCase, const TCaseResult& result) {
    if (result.Passed) {
        return {};
    }
    if (!testCase.Visible) {
        return "Fall \u201E" + CaseName(testCase) + "\u201C: nicht bestanden (verborgener Fall)";
    }
    return Cp1252ToUtf8(result.Message);
}

const std::vector<std::string_view> kGradeFormats = {
    "text", "csv", "json", "junit", "summary", "tap", "classroom", "coderunner", "proforma"};

// Joins with ", " and puts lastJoin before the last entry: entries a, b and c with " und " give
// "a, b und c".
std::string GradeFormatList(const char* lastJoin) {
    std::string list;
    for (std::size_t i = 0; i < kGradeFormats.size(); ++i) {
        list += std::string(i == 0                          ? ""
                            : i + 1 == kGradeFormats.size() ? lastJoin
                                                            : ", ") +
                std::string(kGradeFormats[i]);
    }
    return list;
}

// Text that is valid UTF-8 is kept; anything else is taken as CP1252 and converted.
std::string PathUtf8(const std::string& path) {
    return IsValidUtf8(path) ? path : Cp1252ToUtf8(path);
}

std::unique_ptr<TGradeReport> MakeGradeReport(std::string_view format, std::ostream& out) {
    if (format == "text") {
        return std::make_unique<TTextReport>(out);
    }
    if (format == "csv") {
        return std::make_unique<TCsvReport>(out);
    }
    if (format == "summary") {
        return MakeSummaryReport(out);
    }
    if (format == "tap") {
        return MakeTapReport(out);
    }
    if (format == "classroom") {
        return MakeClassroomReport(out);
    }
    if (format == "coderunner") {
        return MakeCodeRunnerReport(out);
    }
    if (format == "proforma") {
        return MakeProFormAReport(out);
    }
    // Any other name goes to MakeMarkupReport; the test command accepts only names listed in
    // kGradeFormats.
    return MakeMarkupReport(format, out);
}

} // namespace quarnel::cli
