#include "quarnel_checker.h"

#include "bounded_line_sink.h"
#include "text_index.h"

#include <vector>

namespace quarnel {

namespace {

// Text is a view into the checker's own lines, which stay as they are
// until the labels are checked: a program may have a million labels.
struct TLabelEntry {
    std::string_view Text;
    std::int32_t Line;
};

std::string Message(const char* kind, std::int32_t line, const std::string& rest) {
    return std::string(kind) + " [Zeile: " + std::to_string(line) + "] " + rest;
}

// Once the sink has enough, a message is only counted: a flood of findings
// must not cost the time of formatting each one.
template <typename MakeText> void Report(TLineSink& messages, MakeText makeText) {
    if (messages.Enough()) {
        messages.Omit(1);
    } else {
        messages.Add(makeText());
    }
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

    std::string op, arg;
    // The label lists and their indices are gone before Prepare builds its
    // own label table.
    {
        std::vector<TLabelEntry> definitions;
        std::vector<TLabelEntry> references;
        std::vector<TLabelEntry> labelLinesWithText;
        for (std::int32_t i = 0; i < Lines.Count(); ++i) {
            SplitLine(i, op, arg);
            // SplitLine left the line trimmed: op starts it and arg ends it.
            const std::string_view line = Lines[i];
            if (Syntax->IsLabel(op)) {
                definitions.push_back({line.substr(0, op.size()), i});
                if (!arg.empty()) {
                    labelLinesWithText.push_back({line.substr(0, op.size()), i});
                }
            }
            if (Syntax->IsLabel(arg)) {
                references.push_back({line.substr(line.size() - arg.size()), i});
            }
        }

        // One index at a time: each is as large as the label list.
        {
            const TTextIndex defined = IndexOf(definitions);
            for (const auto& reference : references) {
                if (!defined.Find(reference.Text)) {
                    result = false;
                    Report(messages, [&] {
                        return Message("Fehler", reference.Line,
                                       "Das Label " + std::string(reference.Text) +
                                           " wurde nicht gefunden");
                    });
                }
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
            // n equal labels make n(n-1)/2 pairs; past the sink's limit they
            // are counted a definition at a time.
            for (std::size_t i = definitions.size(); i-- > 1;) {
                std::uint64_t pairs = static_cast<std::uint64_t>(equalBefore[i]);
                if (pairs > 0) {
                    result = false;
                }
                for (; pairs > 0 && !messages.Enough(); --pairs) {
                    messages.Add(Message("Fehler", definitions[i].Line,
                                         "Das Label " + std::string(definitions[i].Text) +
                                             " wurde schon verwendet"));
                }
                if (pairs > 0) {
                    messages.Omit(pairs);
                }
            }
        }

        const TTextIndex referenced = IndexOf(references);
        for (const auto& definition : definitions) {
            if (!referenced.Find(definition.Text)) {
                Report(messages, [&] {
                    return Message("Hinweis", definition.Line,
                                   "Das Label " + std::string(definition.Text) +
                                       " wurde nicht verwendet");
                });
            }
        }

        // A label line must hold the label alone: the label table of Prepare
        // takes the whole line, so text after the label would leave references
        // to it unresolved.
        for (const auto& entry : labelLinesWithText) {
            result = false;
            Report(messages, [&] {
                return Message("Fehler", entry.Line,
                               "Hinter dem Label " + std::string(entry.Text) +
                                   " darf nichts weiter stehen.");
            });
        }
    }

    if (result) {
        Prepare();
        for (std::int32_t i = 0; i < Lines.Count(); ++i) {
            SplitLine(i, op, arg);
            if (op.empty() || Syntax->IsValidCommand(op, arg) || Syntax->IsLabel(op)) {
                continue;
            }
            result = false;
            Report(messages, [&] {
                return Message("Fehler", i,
                               op + " ist keine g\xFCltige Operation oder " + arg +
                                   " kein passendes Argument.");
            });
        }
    }

    const std::int32_t last = Lines.Count() - 1;
    SplitLine(last, op, arg);
    if (!Syntax->IsEndMnemonic(op)) {
        result = false;
        Report(messages, [&] { return Message("Fehler", last, Syntax->End + " fehlt."); });
    }
    return result;
}

bool RunSyntaxTest(const TTextLineList& lines, TSyntax& syntax, TLineSink& messages,
                   std::uint64_t limit) {
    TQuarnelChecker checker(&lines, syntax);
    TBoundedLineSink bounded(messages, limit);
    const bool passed = checker.Execute(bounded);
    bounded.Close();
    if (passed) {
        messages.Add(kSyntaxTestPassed);
    }
    return passed;
}

} // namespace quarnel
