/*
 * Parses a teacher's test file into a TTestFile, stopping at the first malformed line with a
 * TTestFileError that names the file and the line. ParseTestFile decodes the bytes, splits them
 * into lines and hands them to a TParser, which walks the lines once: [Aufgabe] and [Syntax]
 * switch it into modes that copy lines as written, a [Fall: ...] header starts a new case, and
 * "key: value" entries fill the current case or, before the first case, set the file-wide limits
 * and the syntax file. A case is checked by Finish when the next case header comes or the lines
 * end. Per-case state, the cells seen and which single entries were given, is reset at each case
 * header.
 */
#include "exercise_file.h"

#include "exercise_file_text.h"
#include "file_io.h"
#include "line_text.h"
#include "number_syntax.h"
#include "text1252.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quarnel {

namespace {

// Every message names the file and the line (counted from 1, as ordinary
// editors count) before it says what was expected.
class TParser {
public:
    // FileName is held by reference, so the string passed in must outlive the parser.
    explicit TParser(const std::string& fileName) : FileName(fileName) {}

    TTestFile Parse(const TTextLineList& lines);

    // Always throws; public so ParseTestFile can report a decoding error in the same form.
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw TTestFileError("Testdatei \x84" + FileName + "\x93, Zeile " + std::to_string(line) +
                             ": " + what);
    }

private:
    void Header(std::string_view text);
    void SyntaxLine(std::string_view text);
    void Entry(std::string_view key, std::string_view value);
    void Inputs(std::string_view value);
    void ExpectLine(TCompareMode mode, std::string_view value);
    std::int32_t Number(std::string_view value, std::string_view what) const;
    std::int64_t Limit(std::string_view value, std::string_view key) const;
    void Finish(TTestCase& testCase) const;
    std::string Found(std::string_view text) const;

    const std::string& FileName;
    // The 1-based number of the line being parsed, set by Parse before any handler runs.
    int LineNo = 0;
    // Where the current line ends when a comment was cut off it, or null:
    // what was found there may lack the rest.
    const char* CutEnd = nullptr;
    TTestFile File;
    // Points into File.Cases; it is reassigned right after each emplace_back, and the previous
    // case is finished before that, so a reallocation never leaves it dangling.
    TTestCase* Current = nullptr;
    // Names and cell numbers seen so far, so that a file with a hundred
    // thousand cases is read in linear time.
    std::unordered_map<std::string, int> CaseLines;
    std::unordered_set<std::int32_t> CurrentCells;
    // Limits given before the first case hold for every case.
    std::int64_t StepLimit = kDefaultStepLimit;
    std::int64_t OutputLimit = kDefaultOutputLimit;
    // These three apply to the current case only and are cleared at every case header; Finish
    // reads EndingGiven.
    bool EndingGiven = false;
    bool PointsGiven = false;
    bool VisibilityGiven = false;
    bool InTask = false;
    bool TaskSeen = false;
    bool InSyntax = false;
};

std::string Quoted(std::string_view text) {
    return "\x84" + std::string(text) + "\x93";
}

// [Aufgabe], [Syntax] or a case, as opposed to a section of a Syntax.ini.
bool IsFileHeader(std::string_view text) {
    if (!text.starts_with('[')) {
        return false;
    }
    const std::size_t colon = text.find(':');
    return SameTextIgnoringCase(text, "[Aufgabe]") || SameTextIgnoringCase(text, "[Syntax]") ||
           (colon != std::string_view::npos &&
            SameTextIgnoringCase(TrimView(text.substr(1, colon - 1)), "Fall"));
}

constexpr const char* kSyntaxTwice =
    "Der Befehlssatz der Aufgabe steht einmal vor dem ersten Fall: entweder als \x84"
    "Syntax: DATEI\x93 oder im Abschnitt \x84[Syntax]\x93.";

// Every number a case holds is a 32-bit cell value.
constexpr std::int64_t kMinNumber = INT32_MIN;
constexpr std::int64_t kMaxNumber = INT32_MAX;

constexpr const char* kKeys = "\x84[Fall: Name]\x93 oder eine Angabe wie \x84"
                              "Eingabe:\x93, \x84"
                              "Ausgabe:\x93, \x84Protokoll:\x93, \x84Zelle N:\x93, \x84"
                              "Akku:\x93, \x84"
                              "Ende:\x93, \x84Schrittgrenze:\x93 oder \x84"
                              "Ausgabegrenze:\x93";

TTestFile TParser::Parse(const TTextLineList& lines) {
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
        LineNo = i + 1;
        std::string_view text = lines[i];
        // The task is prose for students: a ';' in it is no comment.
        if (InTask && !TrimView(text).starts_with('[')) {
            File.Task.emplace_back(text);
            continue;
        }
        InTask = false;
        // An embedded Syntax.ini has sections of its own; the next header of
        // the test file ends it.
        if (InSyntax && !IsFileHeader(TrimView(text.substr(0, text.find(';'))))) {
            SyntaxLine(text);
            continue;
        }
        InSyntax = false;
        const std::size_t semicolon = text.find(';');
        text = TrimView(text.substr(0, semicolon));
        // CutEnd is the end of the trimmed text, so blanks before the ';' do not hide the cut from
        // Found.
        CutEnd = semicolon != std::string_view::npos ? text.data() + text.size() : nullptr;
        if (text.empty()) {
            continue;
        }
        if (text.front() == '[') {
            Header(text);
            continue;
        }
        const auto colon = text.find(':');
        if (colon == std::string_view::npos) {
            Fail(LineNo, "erwartet " + std::string(kKeys) + ", " + Found(text));
        }
        // Only the first colon splits, so a value may hold further colons.
        Entry(TrimView(text.substr(0, colon)), TrimView(text.substr(colon + 1)));
    }
    if (File.Cases.empty()) {
        // An editor shows no line after the file's final line break.
        const bool finalBreak = lines.Count() > 1 && lines[lines.Count() - 1].empty();
        Fail(std::max(lines.Count() - (finalBreak ? 1 : 0), 1),
             "Die Datei enth\xE4lt keinen Fall; erwartet wird mindestens eine Zeile "
             "\x84[Fall: Name]\x93.");
    }
    // Cases is not empty here, so the last case can be finished.
    Finish(File.Cases.back());
    while (!File.Task.empty() && IsBlank(File.Task.back())) {
        File.Task.pop_back();
    }
    // Moves the result out, so a parser serves one Parse call.
    return std::move(File);
}

void TParser::Header(std::string_view text) {
    if (SameTextIgnoringCase(text, "[Aufgabe]")) {
        // The task may come once, and only before the first case.
        if (Current || TaskSeen) {
            Fail(LineNo, "Die Aufgabe steht einmal am Anfang der Datei, vor dem ersten Fall.");
        }
        InTask = TaskSeen = true;
        return;
    }
    if (SameTextIgnoringCase(text, "[Syntax]")) {
        // The syntax is given once before the first case, either as a [Syntax] section or as
        // "Syntax:", not both.
        if (Current || File.EmbeddedSyntax || !File.SyntaxFile.empty()) {
            Fail(LineNo, kSyntaxTwice);
        }
        // Engaged even if the section stays empty, so a second one is still rejected.
        File.EmbeddedSyntax.emplace();
        File.EmbeddedSyntaxLine = LineNo;
        InSyntax = true;
        return;
    }
    const auto colon = text.find(':');
    // The name lies between the colon and the closing bracket, trimmed: "[ fall : Summe ]" has
    // colon at 7 and yields "Summe"; "[Fall:]" yields an empty name and fails.
    const bool shaped = text.back() == ']' && colon != std::string_view::npos &&
                        SameTextIgnoringCase(TrimView(text.substr(1, colon - 1)), "Fall");
    const std::string name =
        shaped ? Trim(text.substr(colon + 1, text.size() - colon - 2)) : std::string();
    if (name.empty()) {
        Fail(LineNo, "erwartet \x84[Fall: Name]\x93 mit einem Namen, " + Found(text));
    }
    // The message names the line of the first case with that name.
    if (const auto [earlier, added] = CaseLines.emplace(name, LineNo); !added) {
        Fail(LineNo, "Den Fall " + Quoted(name) + " gibt es schon in Zeile " +
                         std::to_string(earlier->second) +
                         "; jeder Fall braucht einen eigenen Namen.");
    }
    if (Current) {
        Finish(*Current);
    }
    TTestCase& added = File.Cases.emplace_back();
    added.Name = name;
    added.Line = LineNo;
    // A case starts with the limits given before the first case, or the defaults.
    added.StepLimit = StepLimit;
    added.OutputLimit = OutputLimit;
    Current = &added;
    CurrentCells.clear();
    EndingGiven = PointsGiven = VisibilityGiven = false;
}

void TParser::Entry(std::string_view key, std::string_view value) {
    const auto is = [&](std::string_view name) { return SameTextIgnoringCase(key, name); };
    if (is("Schrittgrenze") || is("Ausgabegrenze")) {
        // Allowed anywhere: before the first case it sets the limit for all cases, inside a case
        // for that case only; a repeated entry overwrites the earlier one.
        const std::int64_t limit = Limit(value, key);
        std::int64_t& target =
            Current ? (is("Schrittgrenze") ? Current->StepLimit : Current->OutputLimit)
                    : (is("Schrittgrenze") ? StepLimit : OutputLimit);
        target = limit;
        return;
    }
    // Inside a case "Syntax:" is no key and ends in the unknown-key error below.
    if (!Current && is("Syntax")) {
        if (value.empty() || !File.SyntaxFile.empty()) {
            Fail(LineNo, "Syntax: erwartet einmal den Namen einer Syntax-Datei neben der "
                         "Testdatei, gefunden " +
                             Quoted(value) + ".");
        }
        File.SyntaxFile = value;
        return;
    }
    if (!Current) {
        Fail(LineNo, "Vor dem ersten Fall erwartet \x84[Fall: Name]\x93, \x84Schrittgrenze:\x93 "
                     "oder \x84"
                     "Ausgabegrenze:\x93, " +
                         Found(key));
    }
    if (is("Eingabe")) {
        Inputs(value);
    } else if (is("Ausgabe")) {
        ExpectLine(TCompareMode::Output, value);
    } else if (is("Protokoll")) {
        ExpectLine(TCompareMode::Transcript, value);
    } else if (is("Akku") || is("Akkumulator")) {
        if (Current->Accumulator) {
            Fail(LineNo, "Der Akku ist in diesem Fall schon angegeben.");
        }
        Current->Accumulator = Number(value, "Akku");
    } else if (is("Ende")) {
        if (EndingGiven) {
            Fail(LineNo, "Das Ende ist in diesem Fall schon angegeben.");
        }
        // OutputLimit serves only as the no-match value here, since no case may expect that
        // ending; "Ende: Ausgabegrenze" fails as well.
        const auto ending = SameTextIgnoringCase(value, "normal")          ? TEnding::Normal
                            : SameTextIgnoringCase(value, "Fehler")        ? TEnding::Failure
                            : SameTextIgnoringCase(value, "Schrittgrenze") ? TEnding::StepLimit
                                                                           : TEnding::OutputLimit;
        if (ending == TEnding::OutputLimit) {
            Fail(LineNo, "Ende: erwartet \x84normal\x93, \x84"
                         "Fehler\x93 oder \x84Schrittgrenze\x93, " +
                             Found(value));
        }
        Current->Ending = ending;
        EndingGiven = true;
    } else if (is("Punkte")) {
        if (PointsGiven) {
            Fail(LineNo, "Die Punkte sind in diesem Fall schon angegeben.");
        }
        const auto points = ParseNumber(value);
        if (!points || *points < 0 || *points > kMaxCasePoints) {
            Fail(LineNo, "Punkte: erwartet eine ganze Zahl von 0 bis " +
                             std::to_string(kMaxCasePoints) + ", gefunden " + Quoted(value) + ".");
        }
        Current->Points = *points;
        PointsGiven = true;
    } else if (is("Sichtbar")) {
        if (VisibilityGiven) {
            Fail(LineNo, "Die Sichtbarkeit ist in diesem Fall schon angegeben.");
        }
        if (!SameTextIgnoringCase(value, "ja") && !SameTextIgnoringCase(value, "nein")) {
            Fail(LineNo, "Sichtbar: erwartet \x84ja\x93 oder \x84nein\x93, gefunden " +
                             Quoted(value) + ".");
        }
        Current->Visible = SameTextIgnoringCase(value, "ja");
        VisibilityGiven = true;
    } else if (key.size() > 5 && SameTextIgnoringCase(key.substr(0, 5), "Zelle")) {
        const auto index = ParseNumber(TrimView(key.substr(5)));
        if (!index || *index < 0) {
            Fail(LineNo, "erwartet \x84Zelle N:\x93 mit einer Zellennummer von 0 bis " +
                             std::to_string(kMaxNumber) + ", " + Found(key));
        }
        if (!CurrentCells.insert(*index).second) {
            Fail(LineNo,
                 "Zelle " + std::to_string(*index) + " ist in diesem Fall schon angegeben.");
        }
        // Cells stay in file order, which is the order grading reports the first mismatch in.
        Current->Cells.emplace_back(*index, Number(value, "Zelle"));
    } else {
        Fail(LineNo, "erwartet " + std::string(kKeys) + ", " + Found(key));
    }
}

// A line the syntax file reader would skip is most likely an entry of the
// test file written after the section, such as a step limit: it would be
// lost without a word.
void TParser::SyntaxLine(std::string_view text) {
    // Accepted are blank lines, ';' comments, [section] lines and key=value lines; each is stored
    // untrimmed with a line break appended.
    const std::string_view line = TrimView(text);
    const bool section = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    if (!line.empty() && line.front() != ';' && !section &&
        line.find('=') == std::string_view::npos) {
        Fail(LineNo, "Der Abschnitt \x84[Syntax]\x93 reicht bis zur Aufgabe oder zum ersten "
                     "Fall und enth\xE4lt Zeilen einer Syntax.ini; erwartet \x84[Abschnitt]\x93, "
                     "\x84Schl\xFCssel=Wert\x93 oder einen Kommentar, gefunden " +
                         Quoted(line) + ".");
    }
    File.EmbeddedSyntax->append(text).push_back('\n');
}

// Only what a student can type at the console's prompt: an optional minus
// and decimal digits.
void TParser::Inputs(std::string_view value) {
    std::size_t pos = 0;
    while (pos < value.size()) {
        // Tokens are split at blanks and TABs: "17  -5" gives "17" and "-5"; several "Eingabe:"
        // lines append in order.
        const std::size_t end = std::min(value.find_first_of(" \t", pos), value.size());
        const std::string_view token = value.substr(pos, end - pos);
        pos = value.find_first_not_of(" \t", end);
        pos = pos == std::string_view::npos ? value.size() : pos;
        const bool typeable = std::all_of(
            token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
        if (token.empty()) {
            continue;
        }
        if (!typeable || !ParseNumber(token)) {
            Fail(LineNo, "Eingabe: erwartet ganze Zahlen von " + std::to_string(kMinNumber) +
                             " bis " + std::to_string(kMaxNumber) +
                             " wie 17 oder -5, durch Leerzeichen getrennt, " + Found(token));
        }
        // Stored as written and parsed again when the case runs.
        Current->Inputs.emplace_back(token);
    }
}

void TParser::ExpectLine(TCompareMode mode, std::string_view value) {
    // A case compares either output or transcript lines; each entry appends one expected line, an
    // empty value meaning an empty line.
    if (Current->Compare != TCompareMode::None && Current->Compare != mode) {
        Fail(LineNo, "Ein Fall vergleicht entweder \x84"
                     "Ausgabe:\x93 oder \x84Protokoll:\x93, nicht beides.");
    }
    Current->Compare = mode;
    Current->Expected.emplace_back(value);
}

std::int32_t TParser::Number(std::string_view value, std::string_view what) const {
    const auto number = ParseNumber(value);
    if (!number) {
        Fail(LineNo, std::string(what) + ": erwartet eine ganze Zahl von " +
                         std::to_string(kMinNumber) + " bis " + std::to_string(kMaxNumber) + ", " +
                         Found(value));
    }
    return *number;
}

std::int64_t TParser::Limit(std::string_view value, std::string_view key) const {
    const auto number = ParseNumber(value);
    // A limit is at least 1.
    if (!number || *number < 1) {
        Fail(LineNo, std::string(key) + ": erwartet eine ganze Zahl von 1 bis " +
                         std::to_string(kMaxNumber) + ", " + Found(value));
    }
    return *number;
}

void TParser::Finish(TTestCase& testCase) const {
    // A case that checks nothing would pass every submission.
    if (testCase.Compare == TCompareMode::None && testCase.Cells.empty() && !testCase.Accumulator &&
        testCase.Ending == TEnding::Normal && !EndingGiven) {
        Fail(testCase.Line, "Der Fall " + Quoted(testCase.Name) +
                                " pr\xFC"
                                "ft nichts; erwartet wird mindestens eine Zeile \x84"
                                "Ausgabe:\x93, \x84Protokoll:\x93, \x84Zelle N:\x93, \x84"
                                "Akku:\x93 oder \x84"
                                "Ende:\x93.");
    }
    if (testCase.Compare == TCompareMode::Transcript) {
        // Console transcripts end in empty lines that a teacher may or may
        // not copy; they never decide a case.
        auto& expected = testCase.Expected;
        while (!expected.empty() && IsBlank(expected.back())) {
            expected.pop_back();
        }
    }
}

// "gefunden „…“." with a hint when a ";" cut the line short: "[Fall: a;b]"
// reads as "[Fall: a" and the teacher should learn why.
std::string TParser::Found(std::string_view text) const {
    // The views passed here point into the current line, so ending exactly at CutEnd means the ';'
    // cut this text off; a key never ends there, a value or header may.
    const bool cut = CutEnd && text.data() + text.size() == CutEnd;
    return "gefunden " + Quoted(text) +
           (cut ? "; ein \x84;\x93 beginnt einen Kommentar bis zum Zeilenende." : ".");
}

int LineOfOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

} // namespace

TTestFile ParseTestFile(std::string_view bytes, const std::string& fileName) {
    TParser parser(fileName);
    // The offset of an unrepresentable character is into the raw bytes, hence LineOfOffset on
    // bytes, not on the decoded text.
    const TDecodedText decoded = DecodeTestFileText(bytes);
    if (decoded.Unrepresentable) {
        parser.Fail(LineOfOffset(bytes, *decoded.Unrepresentable),
                    "Die Datei ist UTF-8, aber dieses Zeichen gibt es in Windows-1252 nicht; "
                    "erwartet werden Zeichen, die ein Quarnel-Programm ausgeben kann.");
    }
    TTextLineList lines;
    SplitLines(decoded.Text, lines);
    return parser.Parse(lines);
}

TTestFile ReadTestFile(const std::string& path) {
    // The path is converted for messages, falling back to the path as given.
    return ParseTestFile(ReadLineFileBytes(path), Utf8ToCp1252(path).value_or(path));
}

} // namespace quarnel
