/*
 * Exposes one process-wide web session through a C interface whose calls answer with JSON text.
 * Most calls run inside Guarded, which turns an exception into an error object. They hand back
 * their result through Give, which keeps it in a static string and records its length; the
 * returned pointer is meant to be read before the next answering call. Run calls end by describing
 * the machine through State. Console text is handed out in place from the session's buffer, and
 * its length goes into the same slot that q32_answer_length reports.
 */
#include "quarnel_web_api.h"

#include "case_run.h"
#include "exercise_syntax.h"
#include "instruction_set.h"
#include "json_text.h"
#include "mnemonic_list.h"
#include "source_worker.h"
#include "text1252.h"
#include "web_session.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>

using namespace quarnel;
using namespace quarnel::web;

namespace {

// A function-local static, created by the first call that reaches it and shared by every later
// one.
TWebSession& Session() {
    static TWebSession session;
    return session;
}

// The last answer; the caller reads it before the next call.
std::string& Answer() {
    static std::string answer;
    return answer;
}

int& AnswerLength() {
    static int length = 0;
    return length;
}

// Replaces the one static answer, so text from an earlier Give may no longer be valid after this
// assignment.
const char* Give(const TJson& json) {
    Answer() = json.Result();
    AnswerLength() = static_cast<int>(Answer().size());
    return Answer().c_str();
}

const char* Error(std::string_view cp1252) {
    return Give(TJson().BeginObject().Field("error", cp1252).EndObject());
}

// Every call answers; a failure inside the core becomes an error answer
// instead of a dead module.
template <typename Call> const char* Guarded(Call&& call) {
    // bad_alloc is caught first so that it gives a fixed message instead of the library's text.
    // Other std::exception types pass their what() text to Error, which treats it as Windows-1252
    // and converts it.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Error("Der Speicher reicht nicht aus.");
    } catch (const std::exception& e) {
        return Error(e.what());
    }
}

// These are the status texts that callers compare against, such as "running" and "needsNumber".
// The empty text after the switch is reached only for a value outside the listed enumerators.
const char* StatusName(TRunStatus status) {
    switch (status) {
    case TRunStatus::Idle:
        return "idle";
    case TRunStatus::Running:
        return "running";
    case TRunStatus::NeedsNumber:
        return "needsNumber";
    case TRunStatus::Paused:
        return "paused";
    case TRunStatus::Ended:
        return "ended";
    case TRunStatus::Failed:
        return "failed";
    case TRunStatus::Aborted:
        return "aborted";
    }
    return "";
}

const char* PauseName(TPauseCause cause) {
    switch (cause) {
    case TPauseCause::None:
        return "none";
    case TPauseCause::StopLine:
        return "stopLine";
    case TPauseCause::Request:
        return "request";
    case TPauseCause::Step:
        return "step";
    case TPauseCause::StepBack:
        return "stepBack";
    }
    return "";
}

const char* EndingName(TEnding ending) {
    switch (ending) {
    case TEnding::Normal:
        return "normal";
    case TEnding::Failure:
        return "failure";
    case TEnding::StepLimit:
        return "stepLimit";
    case TEnding::OutputLimit:
        return "outputLimit";
    }
    return "";
}

const char* CompareName(TCompareMode mode) {
    switch (mode) {
    case TCompareMode::None:
        return "none";
    case TCompareMode::Output:
        return "output";
    case TCompareMode::Transcript:
        return "transcript";
    }
    return "";
}

// The rows of a case's comparison whose actual line is not the expected one
// as grading compares them (blanks at the ends and runs of them aside), or
// that only one side has; a case that compares nothing has none.
void DifferingRows(TJson& json, const TTestCase& testCase, const std::vector<std::string>& actual) {
    json.BeginArray("differing");
    // Rows run to the longer list, so a line that only one side has is tested too. For example, 3
    // expected and 5 actual lines test rows 0 to 4.
    for (std::size_t i = 0; i < std::max(testCase.Expected.size(), actual.size()); ++i) {
        if (RowDiffers(testCase, actual, i)) {
            json.Int(static_cast<std::int64_t>(i));
        }
    }
    json.EndArray();
}

const char* EncodingName(TFileEncoding encoding) {
    switch (encoding) {
    case TFileEncoding::Windows1252:
        return "windows-1252";
    case TFileEncoding::Utf8:
        return "utf-8";
    case TFileEncoding::Utf8WithMark:
        return "utf-8-bom";
    }
    return "";
}

const char* LineBreakName(TLineBreak lineBreak) {
    switch (lineBreak) {
    case TLineBreak::CRLF:
        return "crlf";
    case TLineBreak::LF:
        return "lf";
    case TLineBreak::CR:
        return "cr";
    }
    return "";
}

void SyntaxTestFields(TJson& json, const TSyntaxTestResult& result) {
    json.Field("passed", result.Passed).Texts("messages", result.Messages);
}

// The state after a run call. A refused start or step carries the syntax
// test's messages, so the page can show why.
const char* State(bool withTest = false) {
    TWebSession& session = Session();
    TQuarnelInterpreter& machine = session.Machine();
    TJson json;
    // refused is ANDed with withTest, so it can be true only for Start and Step. Only those two
    // answers also carry messages.
    json.BeginObject()
        .Field("status", StatusName(machine.Status()))
        .Field("pause", PauseName(machine.PauseCause()))
        .Field("refused", withTest && session.Refused());
    if (withTest) {
        json.Texts("messages", session.SyntaxTest().Messages);
    }
    // readCell is -1 except while the machine waits for a number.
    json.Field("line", machine.GetCurrentLine())
        .Field("next", machine.NextCommandLine())
        .Field("accumulator", machine.GetAccumulator())
        .Field("instructionPointer", machine.GetInstructionPointer())
        .Field("zeroFlag", machine.GetZeroFlag())
        .Field("signFlag", machine.GetSignFlag())
        .Field("flagsWritten", session.FlagsWritten())
        .Field("steps", static_cast<std::int64_t>(machine.GetExecutedCount()))
        .Field("stackSize", machine.GetStack().Count())
        .Field("readCell",
               machine.Status() == TRunStatus::NeedsNumber ? machine.PendingReadCell() : -1);
    json.BeginArray("changed");
    // Each changed range becomes a two-element array [First, Last]. TakeChangedCells is called on
    // every State, q32_state included.
    for (const TStackChange& change : session.TakeChangedCells()) {
        json.BeginArray().Int(change.First).Int(change.Last).EndArray();
    }
    json.EndArray();
    json.Field("takenBack", static_cast<std::int64_t>(session.TakenBack()))
        .Field("limitReached", session.StepLimitReached())
        .Field("canStepBack", session.CanStepBack());
    return Give(json.EndObject());
}

// A null pointer or a non-positive length reads as empty bytes. The UTF-8 file name is converted
// to Windows-1252, and the UTF-8 text is kept when the conversion yields no value.
TTestFile TestFile(const char* bytes, int length, const char* fileName) {
    const std::string name(fileName ? fileName : "");
    return ParseTestFile(std::string_view(bytes ? bytes : "", bytes && length > 0 ? length : 0),
                         Utf8ToCp1252(name).value_or(name));
}

// A null pointer or a non-positive count gives no lines.
std::vector<std::int32_t> Lines(const std::int32_t* lines, int count) {
    return lines && count > 0 ? std::vector<std::int32_t>(lines, lines + count)
                              : std::vector<std::int32_t>();
}

} // namespace

extern "C" {

const char* q32_load_syntax(const char* bytes, int length) {
    return Guarded([&] {
        // A null pointer or a negative length loads with no text. A pointer with length 0 loads an
        // empty text, which is a different case.
        if (bytes && length >= 0) {
            const std::string text(bytes, static_cast<std::size_t>(length));
            Session().LoadSyntax(&text);
        } else {
            Session().LoadSyntax(nullptr);
        }
        return q32_syntax();
    });
}

const char* q32_syntax(void) {
    return Guarded([&] {
        const TSyntax& syntax = Session().Syntax();
        TJson json;
        json.BeginObject()
            .Field("stackSize", syntax.StackSize)
            .Field("caseSensitive", syntax.CaseSensitive)
            .Key("mnemonics")
            .BeginObject();
        // One key per mnemonic setting, each value read from the syntax through that setting's
        // member pointer.
        for (const TMnemonicSetting& setting : MnemonicSettings()) {
            json.Field(setting.Key, syntax.*setting.Field);
        }
        json.EndObject();
        TTextLineList reference;
        AppendMnemonicList(&syntax, reference);
        json.Texts("reference", reference.Texts());
        return Give(json.EndObject());
    });
}

const char* q32_set_program(const char* bytes, int length) {
    return Guarded([&] {
        const TProgramFile& program = Session().SetProgram(
            std::string_view(bytes ? bytes : "", bytes && length > 0 ? length : 0));
        return Give(TJson()
                        .BeginObject()
                        .Field("encoding", EncodingName(program.Encoding))
                        .Field("lineBreak", LineBreakName(program.LineBreak))
                        .Field("lines", program.Lines.Count())
                        .EndObject());
    });
}

const char* q32_syntax_test(void) {
    return Guarded([&] {
        TJson json;
        json.BeginObject();
        SyntaxTestFields(json, Session().SyntaxTest());
        return Give(json.EndObject());
    });
}

const char* q32_start(const std::int32_t* stopLines, int count) {
    return Guarded([&] {
        Session().Start(Lines(stopLines, count));
        return State(true);
    });
}

const char* q32_run_slice(double budget) {
    return Guarded([&] {
        // Budgets below 1 become 1, and larger ones are truncated; for example, 0.5 gives 1 and
        // 2.9 gives 2.
        Session().RunSlice(budget < 1 ? 1 : static_cast<std::uint64_t>(budget));
        return State();
    });
}

const char* q32_run_for(double milliseconds) {
    return Guarded([&] {
        Session().RunFor(milliseconds);
        return State();
    });
}

const char* q32_step(void) {
    return Guarded([&] {
        Session().Step();
        return State(true);
    });
}

const char* q32_continue(void) {
    return Guarded([&] {
        Session().Continue();
        return State();
    });
}

const char* q32_pause(void) {
    return Guarded([&] {
        Session().Pause();
        return State();
    });
}

const char* q32_abort(void) {
    return Guarded([&] {
        Session().Abort();
        return State();
    });
}

const char* q32_answer(const char* typed) {
    return Guarded([&] {
        Session().Answer(typed ? typed : "");
        return State();
    });
}

const char* q32_step_back(void) {
    return Guarded([&] {
        Session().StepBack();
        return State();
    });
}

const char* q32_set_stop_lines(const std::int32_t* lines, int count) {
    return Guarded([&] {
        Session().SetStopLines(Lines(lines, count));
        return State();
    });
}

const char* q32_state(void) {
    return Guarded([&] { return State(); });
}

// Unlike the calls above, this setter and the next answer nothing and run outside Guarded.
void q32_keep_history(int keep) {
    Session().KeepHistory(keep != 0);
}

void q32_set_step_limit(double lines) {
    // Anything below 1, including 0, becomes 0.
    Session().SetStepLimit(lines < 1 ? 0 : static_cast<std::uint64_t>(lines));
}

namespace {

// Handed out in place: a traced run writes millions of lines, and a copy of
// each slice's text would cost as much as writing it.
const char* GiveConsole(std::string_view text) {
    // AnswerLength is shared with Give, so after this call q32_answer_length reports the console
    // text's length while the Answer string stays as it was.
    AnswerLength() = static_cast<int>(text.size());
    // The view points into the console buffer with no terminating zero, so the caller reads
    // exactly AnswerLength bytes. An empty take returns a literal instead of the buffer pointer,
    // which may be null before any line is added.
    return text.empty() ? "" : text.data();
}

} // namespace

const char* q32_take_console(void) {
    return GiveConsole(Session().Console().Take());
}

const char* q32_take_console_newest(double maxLines) {
    // Negative counts become 0. A count of 0 takes no lines and counts every pending line as
    // skipped.
    return GiveConsole(
        Session().Console().TakeNewest(maxLines < 0 ? 0 : static_cast<std::uint64_t>(maxLines)));
}

double q32_console_skipped(void) {
    return static_cast<double>(Session().Console().Skipped());
}

double q32_console_lines(void) {
    return static_cast<double>(Session().Console().TakenLines());
}

int q32_answer_length(void) {
    return AnswerLength();
}

// The cells live in their own static vector, apart from the answer string, so other answering
// calls leave them as they are. Element 0 holds the count, and the values follow it.
const std::int32_t* q32_cells(int first, int count) {
    static std::vector<std::int32_t> cells;
    const TQuarnelStack& stack = Session().Machine().GetStack();
    cells.assign(1, 0);
    // A negative first starts at 0, and count limits how many cells are read from there. For
    // example, first 3 and count 2 on a stack of 10 give cells 3 and 4; a count of 0 or less gives
    // none.
    const int start = first < 0 ? 0 : first;
    for (int i = start; i < stack.Count() && i - start < count; ++i) {
        cells.push_back(stack.GetItem(i));
    }
    cells[0] = static_cast<std::int32_t>(cells.size() - 1);
    return cells.data();
}

const char* q32_grade(const char* bytes, int length, const char* fileName) {
    return Guarded([&] {
        const TTestFile tests = TestFile(bytes, length, fileName);
        const TSubmissionResult result = Session().Grade(tests);
        TJson json;
        json.BeginObject()
            .Field("status",
                   result.Status == TSubmissionResult::TStatus::Graded ? "graded" : "syntaxError")
            .Texts("messages", result.Messages)
            .BeginArray("cases");
        for (std::size_t i = 0; i < result.Cases.size(); ++i) {
            const TTestCase& testCase = tests.Cases[i];
            const TCaseResult& outcome = result.Cases[i];
            // A hidden case's numbers and lines never reach the student's
            // page: its name, result and points are all it shows.
            const std::vector<std::string> withheld;
            const bool shown = testCase.Visible;
            // Points are all or nothing: a passed case gets its full Points and a failed one gets
            // 0.
            json.BeginObject()
                .Field("name", testCase.Name)
                .Field("passed", outcome.Passed)
                .Field("points", std::int32_t{outcome.Passed ? testCase.Points : 0})
                .Field("pointsPossible", std::int32_t{testCase.Points})
                .Field("visible", shown)
                .Field("message", shown ? outcome.Message : std::string())
                .Field("ending", EndingName(outcome.Ending))
                .Field("compare", CompareName(testCase.Compare))
                .Texts("inputs", shown ? testCase.Inputs : withheld)
                .Texts("expected", shown ? testCase.Expected : withheld)
                .Texts("actual", shown ? outcome.Actual : withheld);
            if (shown) {
                DifferingRows(json, testCase, outcome.Actual);
            } else {
                // Hidden cases still carry an empty differing array, so every case has the same
                // fields.
                json.BeginArray("differing").EndArray();
            }
            json.EndObject();
        }
        return Give(json.EndArray().EndObject());
    });
}

int q32_line_holds_command(const char* lineUtf8) {
    // A character Windows-1252 lacks is still text the test reports.
    const std::string line(lineUtf8 ? lineUtf8 : "");
    // Unlike the other calls, this one runs outside Guarded and answers 1 or 0 instead of JSON.
    return LineHoldsCommand(Utf8ToCp1252Lossy(line), Session().Syntax()) ? 1 : 0;
}

const char* q32_read_test_file(const char* bytes, int length, const char* fileName) {
    return Guarded([&] {
        const TTestFile tests = TestFile(bytes, length, fileName);
        return Give(TJson()
                        .BeginObject()
                        .Texts("task", tests.Task)
                        .Field("syntaxFile", tests.SyntaxFile)
                        .Field("embeddedSyntax", tests.EmbeddedSyntax.has_value())
                        .Field("cases", static_cast<std::int32_t>(tests.Cases.size()))
                        .EndObject());
    });
}

const char* q32_load_test_file_syntax(const char* bytes, int length, const char* fileName) {
    return Guarded([&] {
        const TTestFile tests = TestFile(bytes, length, fileName);
        // A set named by "Syntax:" lies beside the test file, out of reach
        // here: the page reads it and loads it as a Syntax.ini.
        if (tests.EmbeddedSyntax) {
            TSyntax syntax;
            LoadExerciseSyntax(syntax, fileName ? fileName : "", tests);
            Session().UseSyntax(syntax);
        }
        // The answer describes the session's syntax, whether it was just replaced or, with no
        // embedded syntax, left as it was.
        return q32_syntax();
    });
}

void* q32_alloc(int size) {
    // A size of 0 or less still asks for one byte, so the caller gets a block it can later pass to
    // q32_free.
    return std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
}

void q32_free(void* pointer) {
    std::free(pointer);
}
}
