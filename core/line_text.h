#pragma once
// Splitting bytes into lines and joining them again, as program text files
// and the syntax file are read.

#include "text_line_list.h"

#include <string>
#include <string_view>

namespace quarnel {

enum class TLineBreak { CRLF, LF, CR };

const char* LineBreakChars(TLineBreak lineBreak);

// Splits at CR LF, lone LF and lone CR into `lines` (which is cleared first).
// A final line break yields an extra empty last line; empty bytes yield no
// line at all. Returns the style seen: CR only gives CR, LF only gives LF,
// anything else (CR LF, a mixture, no break) gives CR LF.
TLineBreak SplitLines(std::string_view bytes, TTextLineList& lines);

// Joins with the given break and adds none after the last line.
std::string JoinLines(const TTextLineList& lines, TLineBreak lineBreak);

struct TProgramFile {
    TTextLineList Lines;
    TLineBreak LineBreak = TLineBreak::CRLF;
};

// Throws TFileError when the file cannot be read or written.
TProgramFile ReadProgramFile(const std::string& path);
void WriteProgramFile(const std::string& path, const TTextLineList& lines, TLineBreak lineBreak);

} // namespace quarnel
