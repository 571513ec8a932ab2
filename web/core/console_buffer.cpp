#include "console_buffer.h"

#include "text1252.h"

#include <cstring>

namespace quarnel::web {

void TConsoleBuffer::DropTaken() {
    if (Taken) {
        Pending.clear();
        Taken = false;
    }
}

void TConsoleBuffer::Add(std::string_view cp1252) {
    DropTaken();
    // Trace lines are ASCII; only texts of print commands may need
    // converting. Eight bytes at a time: a traced run writes millions.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= cp1252.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cp1252.data() + i, 8);
        high |= word;
    }
    for (; i < cp1252.size(); ++i) {
        high |= static_cast<unsigned char>(cp1252[i]);
    }
    if ((high & 0x8080808080808080ULL) == 0) {
        const std::size_t at = Pending.size();
        Pending.resize(at + cp1252.size() + 1);
        std::memcpy(Pending.data() + at, cp1252.data(), cp1252.size());
        Pending.back() = '\n';
    } else {
        Pending += Cp1252ToUtf8(cp1252);
        Pending.push_back('\n');
    }
    ++Count;
    ++PendingLines;
}

std::string_view TConsoleBuffer::Take() {
    DropTaken();
    PendingLines = 0;
    Taken = true;
    return Pending;
}

std::uint64_t TConsoleBuffer::TakeBack(std::uint64_t mark) {
    DropTaken();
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
