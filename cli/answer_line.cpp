/*
 * Reads one answer line from a stream byte by byte, capping its text at kMaxAnswerBytes and
 * flagging longer lines.
 */
#include "answer_line.h"

#include <limits>

namespace quarnel::cli {

std::optional<TAnswerLine> ReadAnswerLine(std::istream& in) {
    std::streambuf* buffer = in.good() ? in.rdbuf() : nullptr;
    if (!buffer) {
        return std::nullopt;
    }
    using Traits = std::istream::traits_type;
    TAnswerLine line;
    bool any = false;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        // A byte arriving after kMaxAnswerBytes marks the line too long; that byte and the rest
        // through the newline are dropped.
        if (line.Text.size() == kMaxAnswerBytes) {
            line.TooLong = true;
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            break;
        }
        line.Text.push_back(Traits::to_char_type(c));
    }
    // No line only when input ends before any byte; a bare newline gives an empty one.
    if (!any) {
        return std::nullopt;
    }
    return line;
}

} // namespace quarnel::cli
