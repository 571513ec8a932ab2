#pragma once
// Windows-1252 text helpers. Inside the machine every text is a std::string of
// Windows-1252 bytes; UTF-8 appears only where text meets the screen, the
// terminal or a test.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// Removes every leading and trailing byte with a code from 0 to 32.
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);
// True when the text holds nothing but bytes with codes 0 to 32.
bool IsBlank(std::string_view text);

// Maps the Windows-1252 capitals (A-Z, À-Ö, Ø-Þ, Š, Œ, Ž, Ÿ) to their small
// forms and leaves every other byte alone.
unsigned char LowerChar(unsigned char c);
std::string LowerCase(std::string_view text);
void LowerCaseInPlace(std::string& text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// Every byte has a Unicode counterpart (the five bytes Windows leaves
// undefined map to the C1 controls of the same code), so this never fails.
std::string Cp1252ToUtf8(std::string_view text);

// Converts UTF-8 back. Returns nothing when the text is not valid UTF-8 or
// holds a character Windows-1252 cannot represent; badOffset then receives the
// byte offset of the first offending character in the input.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::size_t* badOffset = nullptr);

// Reads UTF-8 for the machine: a character Windows-1252 lacks, and every
// byte that is not part of a well-formed sequence, becomes "?", which no
// command accepts.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The code point a Windows-1252 byte stands for, and back (nothing when the
// code point has no byte).
char32_t Cp1252ToCodePoint(unsigned char c);
std::optional<unsigned char> CodePointToCp1252(char32_t cp);

} // namespace quarnel
