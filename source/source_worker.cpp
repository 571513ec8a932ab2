#include "source_worker.h"

#include "text1252.h"

#include <unordered_map>

namespace quarnel {

TQuarnelSourceWorker::TQuarnelSourceWorker(const TTextLineList* source, TSyntax& syntax)
    : Syntax(&syntax) {
    if (source) {
        Lines.Assign(*source);
    }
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

    // Label lines by their lower-cased text; the first line of a text wins,
    // which is what a case-insensitive search from the top would find.
    std::unordered_map<std::string, std::int32_t> labelTable;
    std::vector<std::int32_t> labelLines;
    for (std::int32_t i = 0; i < Lines.Count(); ++i) {
        const std::string_view trimmed = TrimView(Lines[i]);
        if (trimmed.size() != Lines[i].size()) {
            Lines.Put(i, std::string(trimmed));
        }
        if (Syntax->IsLabel(Lines[i])) {
            labelTable.try_emplace(LowerCase(Lines[i]), i);
            labelLines.push_back(i);
        }
    }

    std::string op, arg;
    for (std::int32_t i = 0; i < Lines.Count(); ++i) {
        SplitLine(i, op, arg);
        if (!Syntax->IsLabel(arg)) {
            continue;
        }
        const auto found = labelTable.find(LowerCase(arg));
        if (found != labelTable.end()) {
            Lines.Put(i, op + " " + std::to_string(found->second + 1));
        }
    }

    for (const std::int32_t line : labelLines) {
        Lines.Put(line, std::string());
    }
}

} // namespace quarnel
