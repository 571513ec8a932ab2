/*
 * Turns file bytes into a TTextLineList and back. Reading counts lines first, so a file with too
 * many lines is refused before any line is made. It then detects the encoding, strips the mark and
 * splits at every break style while noting which style was seen. Writing joins with that style and
 * puts the mark back, so an unchanged file keeps its bytes unless its breaks were mixed.
 * MachineProgram also converts UTF-8 lines to Windows-1252.
 */
#include "line_text.h"

#include "file_io.h"
#include "text1252.h"

namespace quarnel {

const char* LineBreakChars(TLineBreak lineBreak) {
    switch (lineBreak) {
    case TLineBreak::CRLF:
        return "\r\n";
    case TLineBreak::LF:
        return "\n";
    case TLineBreak::CR:
        return "\r";
    }
    // Reached only for a value outside the three enumerators.
    return "\r\n";
}

std::size_t CountLines(std::string_view bytes) {
    if (bytes.empty()) {
        return 0;
    }
    // One line plus one per break, a CR directly before an LF counting only with that LF:
    // "a\r\nb\n" gives 3, matching the "a", "b" and "" that SplitLines makes.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines;
}

std::string ReadLineFileBytes(const std::string& path) {
    std::string bytes = ReadFileBytes(path);
    if (CountLines(bytes) > kMaxFileLines) {
        throw TFileError(path, false,
                         "Sie hat mehr als " + std::to_string(kMaxFileLines) + " Zeilen.");
    }
    return bytes;
}

TLineBreak SplitLines(std::string_view bytes, TTextLineList& lines) {
    lines.Clear();
    if (bytes.empty()) {
        return TLineBreak::CRLF;
    }
    bool sawCrLf = false, sawCr = false, sawLf = false;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (c != '\r' && c != '\n') {
            ++pos;
            continue;
        }
        // The text before each break becomes a line, so "a\r" yields "a" here and then the empty
        // line added after the loop.
        lines.Add(bytes.substr(start, pos - start));
        if (c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
            sawCrLf = true;
            pos += 2;
        } else {
            (c == '\r' ? sawCr : sawLf) = true;
            ++pos;
        }
        start = pos;
    }
    lines.Add(bytes.substr(start));
    // "a\nb\r" saw both LF and CR, so it ends up with CR LF.
    if (sawCr && !sawLf && !sawCrLf) {
        return TLineBreak::CR;
    }
    if (sawLf && !sawCr && !sawCrLf) {
        return TLineBreak::LF;
    }
    return TLineBreak::CRLF;
}

std::string JoinLines(const TTextLineList& lines, TLineBreak lineBreak) {
    const std::string_view separator = LineBreakChars(lineBreak);
    std::size_t size = 0;
    for (const auto& entry : lines.Entries()) {
        // Adds one separator per line, one more than the join uses, as an upper bound for reserve.
        size += entry.Text.size() + separator.size();
    }
    std::string bytes;
    bytes.reserve(size);
    for (std::int32_t i = 0; i < lines.Count(); ++i) {
        if (i > 0) {
            bytes.append(separator);
        }
        bytes.append(lines[i]);
    }
    return bytes;
}

TProgramFile SplitProgramFile(std::string_view bytes) {
    TProgramFile file;
    file.Encoding = DetectEncoding(bytes);
    // LeadingMark is empty except for Utf8WithMark, so only that encoding loses its three leading
    // bytes.
    bytes.remove_prefix(LeadingMark(file.Encoding).size());
    file.LineBreak = SplitLines(bytes, file.Lines);
    return file;
}

TProgramFile ReadProgramText(const std::string& path) {
    return SplitProgramFile(ReadLineFileBytes(path));
}

TProgramFile MachineProgram(std::string_view bytes) {
    TProgramFile file = SplitProgramFile(bytes);
    // Windows-1252 lines already are what the machine reads and stay untouched; Encoding keeps the
    // file's own encoding.
    if (file.Encoding != TFileEncoding::Windows1252) {
        for (std::int32_t i = 0; i < file.Lines.Count(); ++i) {
            file.Lines.Put(i, Utf8ToCp1252Lossy(file.Lines[i]));
        }
    }
    return file;
}

TProgramFile ReadProgramFile(const std::string& path) {
    return MachineProgram(ReadLineFileBytes(path));
}

std::string ProgramFileBytes(const TTextLineList& lines, TLineBreak lineBreak,
                             TFileEncoding encoding) {
    // The inverse of SplitProgramFile: the mark first, then the lines joined without a trailing
    // break of their own.
    return std::string(LeadingMark(encoding)) + JoinLines(lines, lineBreak);
}

void WriteProgramFile(const std::string& path, const TTextLineList& lines, TLineBreak lineBreak,
                      TFileEncoding encoding) {
    WriteFileReplacing(path, ProgramFileBytes(lines, lineBreak, encoding));
}

} // namespace quarnel
