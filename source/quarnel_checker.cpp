#include "quarnel_checker.h"

#include "text1252.h"

#include <unordered_map>
#include <vector>

namespace quarnel {

namespace {

struct TLabelEntry {
    std::string Text;
    std::int32_t Line;
};

std::string Message(const char* kind, std::int32_t line, const std::string& rest) {
    return std::string(kind) + " [Zeile: " + std::to_string(line) + "] " + rest;
}

// Case-insensitive membership in one hash lookup per entry, instead of a
// scan of the other list; large programs have tens of thousands of labels.
std::unordered_map<std::string, int> CountByLowerText(const std::vector<TLabelEntry>& entries) {
    std::unordered_map<std::string, int> counts;
    counts.reserve(entries.size());
    for (const auto& entry : entries) {
        ++counts[LowerCase(entry.Text)];
    }
    return counts;
}

} // namespace

bool TQuarnelChecker::Execute(TLineSink& messages) {
    bool result = true;
    if (Lines.Empty()) {
        return true;
    }
    StripComments();

    std::vector<TLabelEntry> definitions;
    std::vector<TLabelEntry> references;
    std::vector<TLabelEntry> labelLinesWithText;
    std::string op, arg;
    for (std::int32_t i = 0; i < Lines.Count(); ++i) {
        SplitLine(i, op, arg);
        if (Syntax->IsLabel(op)) {
            definitions.push_back({op, i});
            if (!arg.empty()) {
                labelLinesWithText.push_back({op, i});
            }
        }
        if (Syntax->IsLabel(arg)) {
            references.push_back({arg, i});
        }
    }

    const auto definedLower = CountByLowerText(definitions);
    for (const auto& reference : references) {
        if (!definedLower.contains(LowerCase(reference.Text))) {
            result = false;
            messages.Add(Message("Fehler", reference.Line,
                                 "Das Label " + reference.Text + " wurde nicht gefunden"));
        }
    }

    // Every equal pair (letter case counts here) gives one message at the
    // later line, from the last definition backwards: definition i is
    // reported once for each earlier definition equal to it.
    {
        std::unordered_map<std::string, int> earlierCount;
        std::vector<int> equalBefore(definitions.size());
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            equalBefore[i] = earlierCount[definitions[i].Text]++;
        }
        for (std::size_t i = definitions.size(); i-- > 1;) {
            for (int pair = 0; pair < equalBefore[i]; ++pair) {
                result = false;
                messages.Add(
                    Message("Fehler", definitions[i].Line,
                            "Das Label " + definitions[i].Text + " wurde schon verwendet"));
            }
        }
    }

    const auto referencedLower = CountByLowerText(references);
    for (const auto& definition : definitions) {
        if (!referencedLower.contains(LowerCase(definition.Text))) {
            messages.Add(Message("Hinweis", definition.Line,
                                 "Das Label " + definition.Text + " wurde nicht verwendet"));
        }
    }

    // A label line must hold the label alone: the label table of Prepare
    // takes the whole line, so text after the label would leave references
    // to it unresolved.
    for (const auto& entry : labelLinesWithText) {
        result = false;
        messages.Add(Message("Fehler", entry.Line,
                             "Hinter dem Label " + entry.Text + " darf nichts weiter stehen."));
    }

    if (result) {
        Prepare();
        for (std::int32_t i = 0; i < Lines.Count(); ++i) {
            SplitLine(i, op, arg);
            if (op.empty() || Syntax->IsValidCommand(op, arg) || Syntax->IsLabel(op)) {
                continue;
            }
            result = false;
            messages.Add(Message("Fehler", i,
                                 op + " ist keine g\xFCltige Operation oder " + arg +
                                     " kein passendes Argument."));
        }
    }

    const std::int32_t last = Lines.Count() - 1;
    SplitLine(last, op, arg);
    if (LowerCase(op) != Syntax->End) {
        result = false;
        messages.Add(Message("Fehler", last, Syntax->End + " fehlt."));
    }
    return result;
}

bool RunSyntaxTest(const TTextLineList& lines, TSyntax& syntax, TLineSink& messages) {
    TQuarnelChecker checker(&lines, syntax);
    const bool passed = checker.Execute(messages);
    if (passed) {
        messages.Add(kSyntaxTestPassed);
    }
    return passed;
}

} // namespace quarnel
