#include "console_buffer.h"

#include "text1252.h"

#include <algorithm>
#include <utility>

namespace quarnel::web {

void TConsoleBuffer::Add(std::string_view cp1252) {
    // Trace lines are ASCII; only texts of print commands may need converting.
    const bool ascii = std::none_of(cp1252.begin(), cp1252.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (ascii) {
        Pending.append(cp1252);
    } else {
        Pending += Cp1252ToUtf8(cp1252);
    }
    Pending.push_back('\n');
    ++Count;
    ++PendingLines;
}

std::string TConsoleBuffer::Take() {
    PendingLines = 0;
    return std::exchange(Pending, {});
}

std::uint64_t TConsoleBuffer::TakeBack(std::uint64_t mark) {
    std::uint64_t drop = Count > mark ? Count - mark : 0;
    Count -= drop;
    while (drop > 0 && PendingLines > 0) {
        // The text of the last pending line starts after the break before it.
        const std::size_t end = Pending.size() - 1;
        const std::size_t before = end == 0 ? std::string::npos : Pending.rfind('\n', end - 1);
        Pending.resize(before == std::string::npos ? 0 : before + 1);
        --PendingLines;
        --drop;
    }
    return drop;
}

} // namespace quarnel::web
