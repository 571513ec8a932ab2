#include "quarnel_stack.h"

#include "cell_log.h"

#include <algorithm>

namespace quarnel {

TQuarnelStack::TQuarnelStack(std::int32_t count) {
    if (auto problem = StackSizeProblem(count)) {
        throw TStackSizeError(*problem);
    }
    Items.assign(static_cast<std::size_t>(count), 0);
}

void TQuarnelStack::ThrowIndexError(std::int32_t index) const {
    std::string text = "Fehler: Die Stack-Zelle " + std::to_string(index) + " gibt es nicht (";
    if (Items.empty()) {
        text += "der Stack hat keine Zellen";
    } else {
        text += "g\xFCltig sind 0 bis " + std::to_string(Count() - 1);
    }
    text += "). Programm angehalten.";
    throw TStackIndexError(text);
}

void TQuarnelStack::Tell(TStackChange change) {
    if (Log) {
        Log->Add(change);
    }
    if (OnChange) {
        OnChange(*this, change);
    }
}

std::int32_t TQuarnelStack::Pop() {
    Check(0);
    const std::size_t n = Items.size();
    const std::int32_t top = Items[Start];
    // Every cell moves one place towards the top, and the last cell keeps
    // its value: there is no depth, only a shift. The slot that held the
    // top becomes the last cell, so it takes over the last cell's value.
    const std::int32_t last = Items[Slot(Count() - 1)];
    Items[Start] = last;
    Start = Start + 1 < n ? Start + 1 : 0;
    Changed(0, std::max(Count() - 2, 0));
    return top;
}

void TQuarnelStack::Push(std::int32_t value) {
    Check(0);
    // The slot before the top held the last cell, which falls off.
    Start = Start > 0 ? Start - 1 : Items.size() - 1;
    Items[Start] = value;
    Changed(0, Count() - 1);
}

void TQuarnelStack::CopyTo(std::vector<std::int32_t>& cells) const {
    cells.resize(Items.size());
    const auto start = Items.begin() + static_cast<std::ptrdiff_t>(Start);
    const auto rest = std::copy(start, Items.end(), cells.begin());
    std::copy(Items.begin(), start, rest);
}

} // namespace quarnel
