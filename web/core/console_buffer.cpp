#include "console_buffer.h"

#include "text1252.h"

#include <algorithm>
#include <cstring>

namespace quarnel::web {

namespace {

// Where the text after the `count`-th line break from the end begins; the
// text holds at least that many. A slice of a fast run holds millions of
// lines, so breaks are counted eight bytes at a time from the end.
std::size_t AfterBreak(std::string_view text, std::uint64_t count) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    constexpr std::uint64_t kBreaks = 0x0a0a0a0a0a0a0a0aULL;
    std::size_t at = text.size();
    while (at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at - 8, 8);
        // 0x80 in each byte that is a break, and nothing else.
        const std::uint64_t x = word ^ kBreaks;
        const std::uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7);
        const auto found = static_cast<std::uint64_t>(__builtin_popcountll(hits));
        if (found >= count) {
            break;
        }
        count -= found;
        at -= 8;
    }
    while (at > 0) {
        --at;
        if (text[at] == '\n' && --count == 0) {
            return at + 1;
        }
    }
    return 0;
}

} // namespace

void TConsoleBuffer::Grow(std::size_t more) {
    const std::size_t capacity = std::max<std::size_t>(2 * Capacity, Size + more + 4096);
    std::unique_ptr<char[]> bigger(new char[capacity]); // not zeroed: it is written over
    if (Size > 0) {
        std::memcpy(bigger.get(), Pending.get(), Size);
    }
    Pending = std::move(bigger);
    Capacity = capacity;
    Room = capacity;
}

void TConsoleBuffer::Add(std::string_view cp1252) {
    const std::size_t size = cp1252.size();
    // Room for the line, its break, and a word copied whole past them.
    if (Size + size + 1 + 8 > Room) {
        MakeRoom(size + 1 + 8);
    }
    // Trace lines are ASCII; only texts of print commands need converting.
    // A traced run writes millions of lines of some twenty bytes, so each
    // is copied eight bytes at a time, the last eight overlapping those
    // before, and tested for bytes above 127 on the way.
    char* const to = Pending.get() + Size;
    const char* const from = cp1252.data();
    std::uint64_t high = 0;
    std::uint64_t word;
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            std::memcpy(&word, from + i, 8);
            std::memcpy(to + i, &word, 8);
            high |= word;
        }
        std::memcpy(&word, from + size - 8, 8);
        std::memcpy(to + size - 8, &word, 8);
        high |= word;
    } else {
        for (std::size_t i = 0; i < size; ++i) {
            to[i] = from[i];
            high |= static_cast<unsigned char>(from[i]);
        }
    }
    if ((high & 0x8080808080808080ULL) == 0) {
        Size += size;
    } else {
        const std::string utf8 = Cp1252ToUtf8(cp1252);
        Reserve(utf8.size() + 1);
        std::memcpy(Pending.get() + Size, utf8.data(), utf8.size());
        Size += utf8.size();
    }
    Pending[Size++] = '\n';
    ++Count;
    ++PendingLines;
}

std::string_view TConsoleBuffer::Take() {
    return TakeNewest(PendingLines);
}

std::string_view TConsoleBuffer::TakeNewest(std::uint64_t maxLines) {
    DropTaken();
    const std::string_view text(Pending.get(), Size);
    std::size_t start = 0;
    FSkipped = PendingLines > maxLines ? PendingLines - maxLines : 0;
    if (FSkipped > 0) {
        // The newest lines are cut off behind the break that ends the
        // last line left out: the one before the newest maxLines breaks.
        start = AfterBreak(text, maxLines + 1);
    }
    FTakenLines = PendingLines - FSkipped;
    PendingLines = 0;
    Taken = true;
    Room = 0;
    return text.substr(start);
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
