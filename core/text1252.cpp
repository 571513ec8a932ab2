/*
 * Converts between Windows-1252 bytes and UTF-8, and lowers letter case byte by byte. Both
 * directions go through one code point per byte, using kHighControls only for 0x80 to 0x9F, while
 * AppendUtf8 and DecodeUtf8 handle the UTF-8 side and ConvertUtf8 serves both the strict and the
 * lossy reader. Case folding uses the compile-time kLower table, so LowerCase, LowerCaseInPlace
 * and SameTextIgnoringCase all agree.
 */
#include "text1252.h"

#include <array>

namespace quarnel {

namespace {

// Code 32 and every control code below it, including tab, line feed and carriage return, count as
// blanks.
bool IsTrimmable(unsigned char c) {
    return c <= 32;
}

// Unicode of the bytes 0x80 to 0x9F; the undefined five keep their own code.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Starts from the identity and shifts only the capitals, so every other byte maps to itself. For
// example, 'A' (65) becomes 'a' (97) through the +32 step.
constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<unsigned char>(c + 32);
    }
    // In this range each small form sits 32 above its capital, so 0xC4 becomes 0xE4.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) { // the multiplication sign has no small form
            table[c] = static_cast<unsigned char>(c + 32);
        }
    }
    table[0x8A] = 0x9A; // Š
    table[0x8C] = 0x9C; // Œ
    table[0x8E] = 0x9E; // Ž
    table[0x9F] = 0xFF; // Ÿ
    return table;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

// Writes at most three bytes, which covers every code point Cp1252ToCodePoint returns. For 0xFC it
// writes 0xC3 (0xC0 | 3) and then 0xBC (0x80 | 0x3C).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at pos; returns its length, or 0 if malformed.
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed and is not read past.
    if (pos + len > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms through min; for example, C0 80 decodes to 0, which is below 0x80.
    // Anything beyond U+10FFFF and the surrogate range are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

} // namespace

std::string_view TrimView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmable(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && IsTrimmable(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

bool IsBlank(std::string_view text) {
    return TrimView(text).empty();
}

unsigned char LowerChar(unsigned char c) {
    return kLower[c];
}

void LowerCaseInPlace(std::string& text) {
    for (char& c : text) {
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    }
}

std::string LowerCase(std::string_view text) {
    std::string result(text);
    LowerCaseInPlace(result);
    return result;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (kLower[static_cast<unsigned char>(a[i])] != kLower[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

char32_t Cp1252ToCodePoint(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        return kHighControls[c - 0x80];
    }
    return c;
}

std::optional<unsigned char> CodePointToCp1252(char32_t cp) {
    // Bytes 0x80 to 0x9F are left to the table search, since those bytes stand for other code
    // points. The five undefined bytes are found there under their own code.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    // An estimate: bytes from 0x80 up take two or three bytes of UTF-8, and the string grows
    // further if needed.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

// Either stops at the first character Windows-1252 cannot take, or puts "?"
// in its place and goes on.
std::optional<std::string> ConvertUtf8(std::string_view utf8, bool lossy, std::size_t* badOffset) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(utf8, pos, cp);
        // A malformed sequence and a code point without a byte are treated alike.
        const auto byte = len == 0 ? std::nullopt : CodePointToCp1252(cp);
        if (!byte && !lossy) {
            if (badOffset) {
                *badOffset = pos;
            }
            return std::nullopt;
        }
        out.push_back(byte ? static_cast<char>(*byte) : '?');
        // After a malformed start only one byte is skipped, so each stray byte gives its own "?".
        // A whole well-formed sequence, such as the three bytes of U+4E2D, gives a single "?".
        pos += len == 0 ? 1 : len;
    }
    return out;
}

} // namespace

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, std::size_t* badOffset) {
    return ConvertUtf8(utf8, false, badOffset);
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
    // Lossy mode never reaches the nullopt return, which needs lossy to be false, so the
    // dereference always has a value.
    return *ConvertUtf8(utf8, true, nullptr);
}

bool IsValidUtf8(std::string_view bytes) {
    char32_t ignored = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = DecodeUtf8(bytes, pos, ignored);
        if (len == 0) {
            return false;
        }
        pos += len;
    }
    return true;
}

} // namespace quarnel
