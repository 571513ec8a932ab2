#pragma once
// The number syntax of program arguments, Syntax.ini values, console input and
// the line numbers in checker messages.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel {

// Accepts leading blanks (code 32 only), at most one sign, then either a hex
// number ("$", "x", "X", "0x" or "0X" and up to eight significant hex digits,
// read as a 32-bit two's-complement pattern) or a decimal number within the
// 32-bit range, and nothing after the last digit. A "-" before a hex number
// negates it with wrap-around.
std::optional<std::int32_t> ParseNumber(std::string_view text);

} // namespace quarnel
