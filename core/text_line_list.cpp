/*
 * Keeps lines as items that hold the text and a second field, which the initializer-list
 * constructor sets to 0. At turns a signed index into a checked position and otherwise throws
 * std::out_of_range with a German message; Delete relies on it.
 */
#include "text_line_list.h"

#include "text1252.h"

#include <stdexcept>

namespace quarnel {

TTextLineList::TTextLineList(std::initializer_list<std::string> lines) {
    Items.reserve(lines.size());
    for (const auto& line : lines) {
        Items.push_back({line, 0});
    }
}

std::size_t TTextLineList::At(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) {
        throw std::out_of_range("Zeilenindex " + std::to_string(index) +
                                " au\xDF"
                                "erhalb der Liste");
    }
    return static_cast<std::size_t>(index);
}

void TTextLineList::Delete(std::int32_t index) {
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(At(index)));
}

// Returns the index of the first line that matches without regard to Windows-1252 case, or -1 when
// none does.
std::int32_t TTextLineList::IndexOf(std::string_view text) const {
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (SameTextIgnoringCase(Items[i].Text, text)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::vector<std::string> TTextLineList::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(Items.size());
    for (const auto& item : Items) {
        texts.push_back(item.Text);
    }
    return texts;
}

} // namespace quarnel
