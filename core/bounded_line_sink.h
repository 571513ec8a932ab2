#pragma once
// A sink that passes at most a given number of lines on and counts the rest,
// so that a flood of checker messages ends in one line saying how many more
// there were instead of filling a terminal or a list box.

#include "text_line_list.h"

#include <cstdint>
#include <limits>
#include <string>

namespace quarnel {

inline constexpr std::uint64_t kNoLineLimit = std::numeric_limits<std::uint64_t>::max();

// "--- N weitere Meldungen nicht angezeigt ---"
std::string OmittedLinesMessage(std::uint64_t count);

class TBoundedLineSink : public TLineSink {
public:
    TBoundedLineSink(TLineSink& target, std::uint64_t limit) : Target(target), Limit(limit) {}

    void Add(std::string_view text) override;
    bool Enough() const override { return Kept >= Limit; }
    void Omit(std::uint64_t count) override { Omitted += count; }

    // Passes the closing line on when lines were left out. Once only.
    void Close();

private:
    TLineSink& Target;
    std::uint64_t Limit;
    std::uint64_t Kept = 0;
    std::uint64_t Omitted = 0;
    bool Closed = false;
};

} // namespace quarnel
