/*
 * Parses an integer argument into an int32: leading spaces, an optional sign, then either hex
 * digits after a prefix or decimal digits, with nothing after them. Hex gives a 32-bit pattern;
 * decimal gives a range-checked value.
 */
#include "number_syntax.h"

namespace quarnel {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The two-character prefix is tried first: "0x1F" takes two characters, while "$1F", "x1F" and
// "X1F" take one.
std::size_t HexPrefixLength(std::string_view rest) {
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        return 2;
    }
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        return 1;
    }
    return 0;
}

} // namespace

std::optional<std::int32_t> ParseNumber(std::string_view text) {
    std::size_t pos = 0;
    // Only spaces are skipped, and only in front; a trailing space makes the text invalid.
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string_view rest = text.substr(pos);

    if (const std::size_t prefix = HexPrefixLength(rest); prefix > 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty()) {
            return std::nullopt;
        }
        std::uint32_t pattern = 0;
        int significant = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0) {
                return std::nullopt;
            }
            // Leading zeros are not counted, so "0x000000001" is accepted while nine significant
            // digits are refused.
            if (significant > 0 || d != 0) {
                if (++significant > 8) {
                    return std::nullopt;
                }
            }
            pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
        }
        if (negative) {
            // A minus sign negates the pattern modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1,
            // and "$FFFFFFFF" is -1 as well.
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }

    if (rest.empty()) {
        return std::nullopt;
    }
    // Negative decimals may reach 2147483648 so that -2147483648 parses.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so magnitude stays below 21474836490 and the 64-bit value
        // cannot overflow.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (negative) {
        // 0u - 2147483648u is 2147483648u, which converts to the int32 minimum; smaller magnitudes
        // become their plain negatives.
        return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(magnitude));
    }
    return static_cast<std::int32_t>(magnitude);
}

} // namespace quarnel
