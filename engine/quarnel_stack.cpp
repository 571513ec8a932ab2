#include "quarnel_stack.h"

#include <algorithm>

namespace quarnel {

std::string StackSizeError(std::int32_t count) {
    if (count < 0) {
        return "Die Stack-Gr\xF6\xDF"
               "e " +
               std::to_string(count) + " ist ung\xFCltig: Sie darf nicht negativ sein.";
    }
    return "Die Stack-Gr\xF6\xDF"
           "e " +
           std::to_string(count) +
           " ist zu gro\xDF: erlaubt sind h\xF6"
           "chstens " +
           std::to_string(kMaxStackSize) + " Zellen.";
}

TQuarnelStack::TQuarnelStack(std::int32_t count) {
    if (count < 0 || count > kMaxStackSize) {
        throw TStackSizeError(StackSizeError(count));
    }
    Items.assign(static_cast<std::size_t>(count), 0);
}

void TQuarnelStack::Check(std::int32_t index) const {
    if (index >= 0 && index < Count()) {
        return;
    }
    std::string text = "Fehler: Die Stack-Zelle " + std::to_string(index) + " gibt es nicht (";
    if (Items.empty()) {
        text += "der Stack hat keine Zellen";
    } else {
        text += "g\xFCltig sind 0 bis " + std::to_string(Count() - 1);
    }
    text += "). Programm angehalten.";
    throw TStackIndexError(text);
}

void TQuarnelStack::Changed() {
    if (OnChange) {
        OnChange(*this, Items);
    }
}

std::int32_t TQuarnelStack::Pop() {
    Check(0);
    const std::int32_t top = Items[0];
    // The last cell keeps its value: there is no depth, only a shift.
    std::copy(Items.begin() + 1, Items.end(), Items.begin());
    Changed();
    return top;
}

void TQuarnelStack::Push(std::int32_t value) {
    Check(0);
    std::copy_backward(Items.begin(), Items.end() - 1, Items.end());
    Items[0] = value;
    Changed();
}

std::int32_t TQuarnelStack::GetItem(std::int32_t index) const {
    Check(index);
    return Items[static_cast<std::size_t>(index)];
}

void TQuarnelStack::SetItem(std::int32_t index, std::int32_t value) {
    Check(index);
    Items[static_cast<std::size_t>(index)] = value;
    Changed();
}

} // namespace quarnel
