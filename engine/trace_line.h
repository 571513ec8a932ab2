#pragma once
// The interpreter's trace lines, built in place.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quarnel {

// Builds trace lines without printf or heap traffic: a run writes millions
// of them. Only a line longer than the inline buffer (a very long mnemonic)
// moves to the heap.
class TLine {
public:
    TLine() = default;
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    [[gnu::always_inline]] TLine& Int(std::int32_t value) {
        Reserve(12);
        Pos = static_cast<std::size_t>(std::to_chars(Data + Pos, Data + Cap, value).ptr - Data);
        return *this;
    }
    [[gnu::always_inline]] TLine& Str(std::string_view text) {
        Reserve(text.size());
        std::memcpy(Data + Pos, text.data(), text.size());
        Pos += text.size();
        return *this;
    }
    std::string_view View() const { return {Data, Pos}; }

private:
    void Reserve(std::size_t more) {
        if (Pos + more > Cap) {
            Grow(Pos + more);
        }
    }
    void Grow(std::size_t needed) {
        std::string bigger(std::max(needed, 2 * Cap), '\0');
        std::memcpy(bigger.data(), Data, Pos);
        Heap = std::move(bigger);
        Data = Heap.data();
        Cap = Heap.size();
    }

    char Inline[160];
    char* Data = Inline;
    std::size_t Cap = sizeof Inline;
    std::size_t Pos = 0;
    std::string Heap;
};

} // namespace quarnel
