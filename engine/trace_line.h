#pragma once
// The interpreter's trace lines, built in place.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace quarnel {

// The most characters a 32-bit number takes: "-2147483648".
inline constexpr std::size_t kIntChars = 11;

// Writes `value` in decimal at `out` and returns the end. A run writes
// millions of numbers, so two digits go at a time and nothing is checked:
// the caller has room for kIntChars.
inline char* WriteInt(char* out, std::int32_t value) {
    static constexpr char kPairs[] = "00010203040506070809"
                                     "10111213141516171819"
                                     "20212223242526272829"
                                     "30313233343536373839"
                                     "40414243444546474849"
                                     "50515253545556575859"
                                     "60616263646566676869"
                                     "70717273747576777879"
                                     "80818283848586878889"
                                     "90919293949596979899";
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        rest = 0u - rest;
    }
    const std::size_t digits = rest < 10u           ? 1
                               : rest < 100u        ? 2
                               : rest < 1000u       ? 3
                               : rest < 10000u      ? 4
                               : rest < 100000u     ? 5
                               : rest < 1000000u    ? 6
                               : rest < 10000000u   ? 7
                               : rest < 100000000u  ? 8
                               : rest < 1000000000u ? 9
                                                    : 10;
    char* const end = out + digits;
    char* at = end;
    while (rest >= 100u) {
        const std::uint32_t pair = rest % 100u;
        rest /= 100u;
        at -= 2;
        std::memcpy(at, kPairs + 2 * pair, 2);
    }
    if (rest >= 10u) {
        std::memcpy(at - 2, kPairs + 2 * rest, 2);
    } else {
        at[-1] = static_cast<char>('0' + rest);
    }
    return end;
}

// A line whose greatest length is known before it is built: the room is
// made once, and then every append writes without a check. Only a line longer
// than the inline buffer (a very long mnemonic, a long typed text) takes its
// room from the heap.
class TLine {
public:
    explicit TLine(std::size_t capacity) {
        if (capacity > sizeof Inline) {
            Heap = std::make_unique<char[]>(capacity);
            Begin = End = Heap.get();
        }
    }
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    TLine& Int(std::int32_t value) {
        End = WriteInt(End, value);
        return *this;
    }
    TLine& Str(std::string_view text) {
        std::memcpy(End, text.data(), text.size());
        End += text.size();
        return *this;
    }
    std::string_view View() const { return {Begin, static_cast<std::size_t>(End - Begin)}; }

private:
    char Inline[160];
    std::unique_ptr<char[]> Heap;
    char* Begin = Inline;
    char* End = Inline;
};

} // namespace quarnel
