#pragma once
// The lines of standard input that answer the read commands of `run`.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>

namespace quarnel::cli {

// An answer is a number: a few digits, some blanks. A longer line (a stray
// binary file, /dev/zero) is no number and must not fill the memory.
inline constexpr std::size_t kMaxAnswerBytes = 4096;

struct TAnswerLine {
    std::string Text; // at most kMaxAnswerBytes, without the line break
    bool TooLong = false;
};

// The next line of the input, nothing at its end. Of a line longer than
// kMaxAnswerBytes only the beginning is kept; the rest is read past.
std::optional<TAnswerLine> ReadAnswerLine(std::istream& in);

} // namespace quarnel::cli
