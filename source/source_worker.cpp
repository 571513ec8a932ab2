#include "source_worker.h"

#include "text1252.h"

#include "text_index.h"

#include <vector>

namespace quarnel {

TQuarnelSourceWorker::TQuarnelSourceWorker(const TTextLineList* source, TSyntax& syntax)
    : Syntax(&syntax) {
    if (source) {
        Lines.Assign(*source);
    }
}

bool LineHoldsCommand(std::string_view line, const TSyntax& syntax) {
    const std::string_view code = TrimView(line.substr(0, line.find(';')));
    return !code.empty() && !syntax.IsLabel(code);
}

void TQuarnelSourceWorker::StripComments() {
    for (std::int32_t i = 0; i < Lines.Count(); ++i) {
        const std::string& line = Lines[i];
        const std::size_t semicolon = line.find(';');
        if (semicolon != std::string::npos) {
            Lines.Put(i, line.substr(0, semicolon));
        }
    }
}

void TQuarnelSourceWorker::SetSource(const TTextLineList& source) {
    Lines.Assign(source);
}

void TQuarnelSourceWorker::SplitLine(std::int32_t index, std::string& op, std::string& arg) {
    const std::string_view trimmed = TrimView(Lines[index]);
    if (trimmed.size() != Lines[index].size()) {
        Lines.Put(index, std::string(trimmed));
    }
    const std::string& line = Lines[index];
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
        op = line;
        arg.clear();
    } else {
        op = Trim(std::string_view(line).substr(0, space));
        arg = Trim(std::string_view(line).substr(space + 1));
    }
}

void TQuarnelSourceWorker::Prepare() {
    StripComments();

    if (Lines.Count() >= 2) {
        for (std::int32_t i = Lines.Count() - 1; i > 0 && IsBlank(Lines[i]); --i) {
            Lines.Delete(i);
        }
    }

    // Label lines by their text without regard to case; the first line of a
    // text wins, as a search from the top would find it. The index holds
    // views into the lines, not copies (a program may have a million
    // labels), so every reference is resolved before any line is rewritten:
    // a label line with more text after the label is a reference too.
    std::vector<std::int32_t> labelLines;
    for (std::int32_t i = 0; i < Lines.Count(); ++i) {
        const std::string_view trimmed = TrimView(Lines[i]);
        if (trimmed.size() != Lines[i].size()) {
            Lines.Put(i, std::string(trimmed));
        }
        if (Syntax->IsLabel(Lines[i])) {
            labelLines.push_back(i);
        }
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> resolved; // line, target line
    {
        TTextIndex labelTable(true, labelLines.size());
        for (const std::int32_t line : labelLines) {
            labelTable.FindOrAdd(Lines[line], line);
        }
        std::string op, arg;
        for (std::int32_t i = 0; i < Lines.Count(); ++i) {
            SplitLine(i, op, arg);
            if (!Syntax->IsLabel(arg)) {
                continue;
            }
            if (const std::int32_t* label = labelTable.Find(arg)) {
                resolved.emplace_back(i, *label);
            }
        }
    }
    std::string op, arg;
    for (const auto& [line, target] : resolved) {
        SplitLine(line, op, arg);
        Lines.Put(line, op + " " + std::to_string(target + 1));
    }

    for (const std::int32_t line : labelLines) {
        Lines.Put(line, std::string());
    }
}

} // namespace quarnel
