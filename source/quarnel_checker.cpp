#include "quarnel_checker.h"

#include "text1252.h"

#include "text_index.h"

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

// Case-insensitive membership by hashing instead of scanning the other
// list: large programs have hundreds of thousands of labels.
TTextIndex IndexOf(const std::vector<TLabelEntry>& entries) {
    TTextIndex index(true, entries.size());
    for (const auto& entry : entries) {
        index.FindOrAdd(entry.Text, 0);
    }
    return index;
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

    const TTextIndex defined = IndexOf(definitions);
    for (const auto& reference : references) {
        if (!defined.Find(reference.Text)) {
            result = false;
            messages.Add(Message("Fehler", reference.Line,
                                 "Das Label " + reference.Text + " wurde nicht gefunden"));
        }
    }

    // Every equal pair (letter case counts here) gives one message at the
    // later line, from the last definition backwards: definition i is
    // reported once for each earlier definition equal to it.
    {
        TTextIndex earlierCount(false, definitions.size());
        std::vector<int> equalBefore(definitions.size());
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            equalBefore[i] = earlierCount.FindOrAdd(definitions[i].Text, 0)++;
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

    const TTextIndex referenced = IndexOf(references);
    for (const auto& definition : definitions) {
        if (!referenced.Find(definition.Text)) {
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
