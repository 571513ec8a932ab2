#pragma once
// Splitting bytes into lines and joining them again, as program text files
// and the syntax file are read.

#include "file_encoding.h"
#include "text_line_list.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quarnel {

enum class TLineBreak { CRLF, LF, CR };

const char* LineBreakChars(TLineBreak lineBreak);

// Program and test files are split into one string per line, which costs
// some forty bytes a line beside the text: 64 MiB of line breaks would take
// gigabytes. No program or test file a person writes comes near this.
inline constexpr std::size_t kMaxFileLines = 1000000;

// The number of lines SplitLines makes of the bytes.
std::size_t CountLines(std::string_view bytes);

// The whole file as bytes, refused (TFileError) when it has more than
// kMaxFileLines lines, before any line is made.
std::string ReadLineFileBytes(const std::string& path);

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
    TFileEncoding Encoding = TFileEncoding::Windows1252;
};

// Splits a file's bytes into lines in the file's own encoding: UTF-8
// without the mark for a UTF-8 file, the bytes themselves otherwise.
TProgramFile SplitProgramFile(std::string_view bytes);

// The program as the machine reads it: Windows-1252 lines, whatever the
// file's encoding (Utf8ToCp1252Lossy for a UTF-8 file).
TProgramFile MachineProgram(std::string_view bytes);
// The same from a file. Throws TFileError, also for more than kMaxFileLines
// lines.
TProgramFile ReadProgramFile(const std::string& path);
// The lines as SplitProgramFile gives them, for an editor that shows every
// character. Throws TFileError.
TProgramFile ReadProgramText(const std::string& path);

// The bytes of a file: lines already in the encoding's own form, joined,
// with the mark in front where the encoding has one.
std::string ProgramFileBytes(const TTextLineList& lines, TLineBreak lineBreak,
                             TFileEncoding encoding);
// Throws TFileError.
void WriteProgramFile(const std::string& path, const TTextLineList& lines, TLineBreak lineBreak,
                      TFileEncoding encoding = TFileEncoding::Windows1252);

} // namespace quarnel
