#include "submission.h"

#include "file_io.h"
#include "line_text.h"
#include "quarnel_checker.h"
#include "quarnel_stack.h"
#include "syntax.h"
#include "text1252.h"

#include <algorithm>

namespace quarnel {

namespace {

// Every case fails with the same reason.
TSubmissionResult FailAll(TSubmissionResult::TStatus status, const TTestFile& tests,
                          const std::string& reason) {
    TSubmissionResult result;
    result.Status = status;
    for (const TTestCase& testCase : tests.Cases) {
        TCaseResult& failed = result.Cases.emplace_back();
        failed.Message = "Fall \x84" + testCase.Name + "\x93: " + reason;
    }
    return result;
}

// Keeps the checker's messages apart from the success line.
class TMessageList : public TLineSink {
public:
    void Add(std::string_view text) override { Lines.emplace_back(text); }
    std::vector<std::string> Lines;
};

} // namespace

int TSubmissionResult::PassedCount() const {
    return static_cast<int>(
        std::count_if(Cases.begin(), Cases.end(), [](const TCaseResult& c) { return c.Passed; }));
}

TSubmissionResult GradeProgram(const TTextLineList& program, const TSyntax& syntax,
                               const TTestFile& tests) {
    // The checker and the parser lower the mnemonics of a case-insensitive
    // syntax, so every program gets its own copy.
    TSyntax own = syntax;
    // An empty file is an editor with one empty line: the checker then says
    // what is missing.
    const TTextLineList emptyEditor{""};
    const TTextLineList& lines = program.Empty() ? emptyEditor : program;
    TMessageList messages;
    if (!RunSyntaxTest(lines, own, messages, kSyntaxMessageLimit)) {
        TSubmissionResult result =
            FailAll(TSubmissionResult::TStatus::SyntaxError, tests, "Syntaxtest nicht bestanden");
        result.Messages = std::move(messages.Lines);
        return result;
    }
    TSubmissionResult result;
    result.Cases.reserve(tests.Cases.size());
    for (const TTestCase& testCase : tests.Cases) {
        result.Cases.push_back(RunCase(lines, own, testCase));
    }
    return result;
}

TSubmissionResult GradeSubmission(const std::string& path, const TSyntax& syntax,
                                  const TTestFile& tests) {
    TProgramFile file;
    try {
        file = ReadProgramFile(path);
    } catch (const TFileError& e) {
        TSubmissionResult result =
            FailAll(TSubmissionResult::TStatus::Unreadable, tests, "Programm nicht lesbar");
        // The messages are Windows-1252 and the name is the file system's
        // (UTF-8 as a rule).
        const std::string name = IsValidUtf8(e.Path()) ? Utf8ToCp1252Lossy(e.Path()) : e.Path();
        result.Messages.push_back(e.Before() + name + e.After());
        return result;
    }
    try {
        return GradeProgram(file.Lines, syntax, tests);
    } catch (const TStackSizeError&) {
        throw; // the syntax file is wrong, not the submission
    } catch (const std::exception& e) {
        // Memory running out on a monstrous file, for one: that submission
        // fails, the rest of the class is still graded.
        TSubmissionResult result =
            FailAll(TSubmissionResult::TStatus::Unreadable, tests, "Programm nicht bewertbar");
        result.Messages.emplace_back(e.what());
        return result;
    }
}

} // namespace quarnel
