#pragma once
// Which cells changed since the last look, for a caller that shows values
// after a slice of a run rather than after every command.

#include "quarnel_stack.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace quarnel {

// Ranges of cells that may hold a new value. A loop that writes the same
// cell again and again leaves one entry; past kMaxRanges the log folds into
// one range from the lowest to the highest cell, which stays cheap to keep
// and to read back however long the slice ran.
class TCellLog {
public:
    static constexpr std::size_t kMaxRanges = 256;

    void Add(TStackChange change) {
        if (!Ranges.empty()) {
            TStackChange& last = Ranges.back();
            if (change.First >= last.First && change.Last <= last.Last) {
                return;
            }
        }
        if (Ranges.size() < kMaxRanges) {
            Ranges.push_back(change);
            return;
        }
        TStackChange all = change;
        for (const TStackChange& range : Ranges) {
            all.First = std::min(all.First, range.First);
            all.Last = std::max(all.Last, range.Last);
        }
        Ranges.assign(1, all);
    }
    std::vector<TStackChange> Take() { return std::exchange(Ranges, {}); }

private:
    std::vector<TStackChange> Ranges;
};

} // namespace quarnel
