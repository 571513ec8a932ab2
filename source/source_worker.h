#pragma once
// The common base of the syntax checker and the interpreter: a private copy
// of the program's lines and the line-level work both need.

#include "syntax.h"
#include "text_line_list.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

// Whether a program line holds something to execute: false for a blank line,
// a comment and a label line, which preparing the source turns blank.
bool LineHoldsCommand(std::string_view line, const TSyntax& syntax);

class TQuarnelSourceWorker {
public:
    // Copies the source lines when given; does not prepare them.
    TQuarnelSourceWorker(const TTextLineList* source, TSyntax& syntax);
    virtual ~TQuarnelSourceWorker() = default;
    TQuarnelSourceWorker(const TQuarnelSourceWorker&) = delete;
    TQuarnelSourceWorker& operator=(const TQuarnelSourceWorker&) = delete;

    // Cuts every line before its first ";".
    virtual void StripComments();
    // Strips comments, drops trailing blank lines (never line 0), trims every
    // line, resolves label references to the index after their label line
    // and blanks the label lines. A reference that no label line carries
    // (possible only when a label line holds more text after the label) is
    // left as it stands; the checker reports such label lines.
    virtual void Prepare();
    virtual void SetSource(const TTextLineList& source);
    // Trims line `index` in place and splits it at its first space.
    virtual void SplitLine(std::int32_t index, std::string& op, std::string& arg);
    virtual bool Execute(TLineSink& output) = 0;

    const TTextLineList& GetLines() const { return Lines; }
    TSyntax& GetSyntax() const { return *Syntax; }

protected:
    TSyntax* Syntax; // shared, owned by the main window
    TTextLineList Lines;
};

} // namespace quarnel
