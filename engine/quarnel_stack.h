#pragma once
// The machine's data cells: addressed memory and a push/pop stack at once,
// with cell 0 as the top of stack and no depth counter.

#include "stack_size.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnel {

// A cell index that does not exist, or a push or pop on a stack without
// cells. The text is the German line the interpreter shows.
class TStackIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A cell count the stack cannot have.
class TStackSizeError : public std::range_error {
public:
    using std::range_error::range_error;
};

// Which cells a change may have given a new value: First .. Last, both
// inclusive. A write names its one cell; a push or pop names every cell it
// moved, so a listener reads back only those of them it shows.
struct TStackChange {
    std::int32_t First = 0;
    std::int32_t Last = 0;
    bool operator==(const TStackChange&) const = default;
};

class TCellLog;

class TQuarnelStack {
public:
    using TChangeEvent = std::function<void(TQuarnelStack& sender, TStackChange change)>;

    // Throws TStackSizeError (German text) for a negative count or one
    // above kMaxStackSize.
    explicit TQuarnelStack(std::int32_t count);

    std::int32_t Pop();
    void Push(std::int32_t value);
    // Inline: the interpreter reads or writes a cell in most commands.
    std::int32_t GetItem(std::int32_t index) const {
        Check(index);
        return Items[Slot(index)];
    }
    void SetItem(std::int32_t index, std::int32_t value) {
        Check(index);
        Items[Slot(index)] = value;
        Changed(index, index);
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    // Every cell, from cell 0 on, into `cells` (resized to Count()).
    void CopyTo(std::vector<std::int32_t>& cells) const;

    TChangeEvent OnChange;
    // Where changes are logged as well, or none.
    void SetLog(TCellLog* log) { Log = log; }

private:
    void Check(std::int32_t index) const {
        if (static_cast<std::uint32_t>(index) >= Items.size()) {
            ThrowIndexError(index);
        }
    }
    [[noreturn]] void ThrowIndexError(std::int32_t index) const;
    void Changed(std::int32_t first, std::int32_t last) {
        if (Log || OnChange) {
            Tell({first, last});
        }
    }
    void Tell(TStackChange change);
    // Where cell `index` lives in Items.
    std::size_t Slot(std::int32_t index) const {
        const std::size_t slot = Start + static_cast<std::size_t>(index);
        return slot < Items.size() ? slot : slot - Items.size();
    }

    // A ring: cell 0 lives at Items[Start], and a push or pop moves Start
    // instead of every cell, so both cost the same at any stack size.
    std::vector<std::int32_t> Items;
    std::size_t Start = 0;
    TCellLog* Log = nullptr;
};

} // namespace quarnel
