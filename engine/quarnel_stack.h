#pragma once
// The machine's data cells: addressed memory and a push/pop stack at once,
// with cell 0 as the top of stack and no depth counter.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarnel {

// More cells than this are refused: every push and pop moves all cells, and
// the window shows one row per cell.
inline constexpr std::int32_t kMaxStackSize = 1048576;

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

class TQuarnelStack {
public:
    using TChangeEvent = std::function<void(TQuarnelStack& sender, std::span<const std::int32_t>)>;

    // Throws TStackSizeError (German text) for a negative count or one
    // above kMaxStackSize.
    explicit TQuarnelStack(std::int32_t count);

    std::int32_t Pop();
    void Push(std::int32_t value);
    std::int32_t GetItem(std::int32_t index) const;
    void SetItem(std::int32_t index, std::int32_t value);

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    std::span<const std::int32_t> Cells() const { return Items; }

    TChangeEvent OnChange;

private:
    void Check(std::int32_t index) const;
    void Changed();

    std::vector<std::int32_t> Items;
};

std::string StackSizeError(std::int32_t count);

} // namespace quarnel
