#include "console_buffer.h"

#include "text1252.h"

#include <algorithm>
#include <cstring>

namespace quarnel::web {

void TConsoleBuffer::DropTaken() {
    if (Taken) {
        Size = 0;
        Taken = false;
    }
}

void TConsoleBuffer::Append(const char* text, std::size_t size) {
    if (Size + size + 1 > Capacity) {
        const std::size_t capacity = std::max<std::size_t>(2 * Capacity, Size + size + 4096);
        auto bigger = std::make_unique<char[]>(capacity);
        if (Size > 0) {
            std::memcpy(bigger.get(), Pending.get(), Size);
        }
        Pending = std::move(bigger);
        Capacity = capacity;
    }
    std::memcpy(Pending.get() + Size, text, size);
    Size += size;
    Pending[Size++] = '\n';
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
        Append(cp1252.data(), cp1252.size());
    } else {
        const std::string utf8 = Cp1252ToUtf8(cp1252);
        Append(utf8.data(), utf8.size());
    }
    ++Count;
    ++PendingLines;
}

std::string_view TConsoleBuffer::Take() {
    DropTaken();
    PendingLines = 0;
    Taken = true;
    return {Pending.get(), Size};
}

std::uint64_t TConsoleBuffer::TakeBack(std::uint64_t mark) {
    DropTaken();
    std::uint64_t drop = Count > mark ? Count - mark : 0;
    Count -= drop;
    while (drop > 0 && PendingLines > 0) {
        // The text of the last pending line starts after the break before it.
        const std::string_view text(Pending.get(), Size - 1);
        const std::size_t before = text.rfind('\n');
        Size = before == std::string_view::npos ? 0 : before + 1;
        --PendingLines;
        --drop;
    }
    return drop;
}

} // namespace quarnel::web
