// The machine-readable formats of the test command: JSON for scripts,
// JUnit XML for the CI systems that classroom platforms grade in.

#include "grade_report.h"

#include "text1252.h"

#include <algorithm>
#include <cstdio>

namespace quarnel::cli {

std::string JsonText(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// XML 1.0 allows no control characters but TAB, LF and CR; in attributes
// those three are written as references so that parsers keep them.
std::string XmlText(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Any other control byte becomes '?', since XML 1.0 allows it neither as text nor as a
            // reference; bytes from 0x80 up pass through as UTF-8.
            if (static_cast<unsigned char>(c) >= 0x20) {
                out += c;
            } else {
                out += '?';
            }
        }
    }
    return out;
}

namespace {

// Writes one JSON object for the whole run: Begin opens it and the programme array, each Program
// call appends one program's object, and End closes the array with the totals. The calls must come
// in that order, and the test file given to Begin must outlive the report.
class TJsonReport : public TGradeReport {
public:
    explicit TJsonReport(std::ostream& out) : Out(out) {}

    void Begin(const std::string& testFile, const TTestFile& tests) override {
        Tests = &tests;
        Out << "{\"testdatei\": " << JsonText(PathUtf8(testFile)) << ", \"faelle\": [";
        // The case names are listed once at the top, in the test file's order; each program's
        // faelle array follows the same order.
        for (std::size_t i = 0; i < tests.Cases.size(); ++i) {
            Out << (i ? ", " : "") << JsonText(Cp1252ToUtf8(tests.Cases[i].Name));
        }
        Out << "],\n \"programme\": [";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        // First puts a separating comma before every object but the first. Case i of the result is
        // read against case i of the test file, so the result must not have more cases than the
        // file.
        Out << (First ? "\n" : ",\n") << "  {\"programm\": " << JsonText(PathUtf8(program))
            << ", \"bestanden\": " << result.PassedCount()
            << ", \"gesamt\": " << result.Cases.size()
            << ", \"punkte\": " << PointsReached(result, *Tests)
            << ", \"punkte_moeglich\": " << PointsPossible(*Tests) << ", \"status\": \""
            << Status(result) << "\", \"meldungen\": [";
        for (std::size_t i = 0; i < result.Messages.size(); ++i) {
            Out << (i ? ", " : "") << JsonText(Cp1252ToUtf8(result.Messages[i]));
        }
        Out << "],\n   \"faelle\": [";
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TCaseResult& c = result.Cases[i];
            Out << (i ? ",\n    " : "\n    ")
                << "{\"fall\": " << JsonText(Cp1252ToUtf8(Tests->Cases[i].Name))
                << ", \"bestanden\": " << (c.Passed ? "true" : "false")
                << ", \"punkte\": " << (c.Passed ? Tests->Cases[i].Points : 0)
                << ", \"sichtbar\": " << (Tests->Cases[i].Visible ? "true" : "false");
            // Only a failed case carries a meldung, and it is the case's own message, even for a
            // hidden case, not the StudentMessage text.
            if (!c.Passed) {
                Out << ", \"meldung\": " << JsonText(Cp1252ToUtf8(c.Message));
            }
            Out << '}';
        }
        Out << "]}";
        Out.flush();
        First = false;
    }

    // The totals are passed in rather than counted here, so they match whatever the caller
    // counted.
    void End(const TGradeTotals& totals) override {
        Out << "\n ],\n \"gesamt\": {\"programme\": " << totals.Programs
            << ", \"programme_bestanden\": " << totals.ProgramsPassed
            << ", \"faelle\": " << totals.Cases << ", \"faelle_bestanden\": " << totals.CasesPassed
            << "}}\n";
    }

private:
    // Maps the status to the German word the JSON carries; Graded, and any value the switch does
    // not name, gives bewertet.
    static const char* Status(const TSubmissionResult& result) {
        switch (result.Status) {
        case TSubmissionResult::TStatus::SyntaxError:
            return "syntaxfehler";
        case TSubmissionResult::TStatus::Unreadable:
            return "nicht_lesbar";
        case TSubmissionResult::TStatus::Graded:
            break;
        }
        return "bewertet";
    }

    std::ostream& Out;
    const TTestFile* Tests = nullptr;
    bool First = true;
};

// Every failed case of a program that could not be graded repeats why: a
// few lines are enough there. The whole list, when longer, follows once in
// the suite's system-out.
constexpr std::size_t kCaseExcerpt = 5;

// Writes one testsuite per program inside a single testsuites element that Begin opens and End
// closes; each case is a testcase, and a failed one holds a failure element meant for students.
class TJUnitReport : public TGradeReport {
public:
    explicit TJUnitReport(std::ostream& out) : Out(out) {}

    void Begin(const std::string& testFile, const TTestFile& tests) override {
        Tests = &tests;
        Out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\""
            << XmlText(PathUtf8(testFile)) << "\">\n";
    }

    void Program(const std::string& program, const TSubmissionResult& result) override {
        const std::string name = XmlText(PathUtf8(program));
        const auto& messages = result.Messages;
        // At most kCaseExcerpt program messages are copied into every failure: with 7 messages, 5
        // are shown and the note tells of 2 more.
        const std::size_t shown = std::min(messages.size(), kCaseExcerpt);
        std::string details;
        for (std::size_t i = 0; i < shown; ++i) {
            details += XmlText(Cp1252ToUtf8(messages[i])) + "&#10;";
        }
        if (const std::size_t rest = messages.size() - shown; rest > 0) {
            details += "--- " + std::to_string(rest) +
                       (rest == 1 ? " weitere Meldung" : " weitere Meldungen") +
                       " in system-out der Testsuite ---&#10;";
        }
        // errors is always 0; a program that could not be graded shows as failed cases, with its
        // messages in details.
        Out << "  <testsuite name=\"" << name << "\" tests=\"" << result.Cases.size()
            << "\" failures=\"" << result.Cases.size() - result.PassedCount()
            << "\" errors=\"0\">\n    <properties>\n      <property name=\"punkte\" value=\""
            << PointsReached(result, *Tests)
            << "\"/>\n      <property name=\"punkte_moeglich\" value=\"" << PointsPossible(*Tests)
            << "\"/>\n    </properties>\n";
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TCaseResult& c = result.Cases[i];
            Out << "    <testcase classname=\"" << name << "\" name=\""
                << XmlText(Cp1252ToUtf8(Tests->Cases[i].Name)) << '"';
            if (c.Passed) {
                Out << "/>\n";
                continue;
            }
            // CI pages are read by the students themselves.
            const std::string message = XmlText(StudentMessage(Tests->Cases[i], c));
            // The student message serves both as the failure attribute and as the first line of
            // its body, followed by the program's messages.
            Out << ">\n      <failure message=\"" << message << "\">" << message << "&#10;"
                << details << "</failure>\n    </testcase>\n";
        }
        // The complete list goes to system-out only when the excerpt left messages out, so a short
        // list is not written twice.
        if (messages.size() > shown) {
            Out << "    <system-out>";
            for (const std::string& message : messages) {
                Out << XmlText(Cp1252ToUtf8(message)) << "&#10;";
            }
            Out << "</system-out>\n";
        }
        Out << "  </testsuite>\n";
        Out.flush();
    }

    void End(const TGradeTotals&) override { Out << "</testsuites>\n"; }

private:
    std::ostream& Out;
    const TTestFile* Tests = nullptr;
};

} // namespace

// Returns nullptr for any name but json and junit, which the caller must check before use.
std::unique_ptr<TGradeReport> MakeMarkupReport(std::string_view format, std::ostream& out) {
    if (format == "json") {
        return std::make_unique<TJsonReport>(out);
    }
    if (format == "junit") {
        return std::make_unique<TJUnitReport>(out);
    }
    return nullptr;
}

} // namespace quarnel::cli
