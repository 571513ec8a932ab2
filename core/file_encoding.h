#pragma once
// The two encodings program files come in. Files written on Windows are
// Windows-1252; files from today's editors are UTF-8, often with a
// byte-order mark. Each is saved back the way it was read, as line breaks
// are.

#include <string_view>

namespace quarnel {

enum class TFileEncoding { Windows1252, Utf8, Utf8WithMark };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The one decision for program and test files, made over the whole file:
// UTF-8 when the bytes are well-formed UTF-8 (IsValidUtf8: no overlong
// forms, no surrogates, nothing above U+10FFFF) and either start with the
// mark or hold a byte above 127. Anything else, pure ASCII included, is
// Windows-1252 as it stands, so a file with a stray high byte keeps every
// byte (a mark before malformed bytes stays text too).
TFileEncoding DetectEncoding(std::string_view bytes);

// What a file of that encoding starts with before its text.
std::string_view LeadingMark(TFileEncoding encoding);

} // namespace quarnel
