#pragma once
// The ordered list of Windows-1252 lines used for source lines, checker
// messages, console lines and the error list. Each entry may carry a tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// Where the checker and the interpreter write their lines. They only append,
// so a console or a terminal can take the lines without keeping them all.
class TLineSink {
public:
    virtual ~TLineSink() = default;
    // The sink copies what it keeps; the text is only valid during the call.
    virtual void Add(std::string_view text) = 0;

    // A bounded sink says "enough" once it keeps no further line. A writer
    // whose lines are costly to make may from then on only count them with
    // Omit; one that goes on calling Add loses nothing but time.
    virtual bool Enough() const { return false; }
    virtual void Omit(std::uint64_t count) { static_cast<void>(count); }
};

struct TTextLine {
    std::string Text;
    std::int32_t Tag = 0;
    bool operator==(const TTextLine&) const = default;
};

class TTextLineList : public TLineSink {
public:
    TTextLineList() = default;
    TTextLineList(std::initializer_list<std::string> lines);

    void Add(std::string_view text) override { Items.push_back({std::string(text), 0}); }
    void Add(std::string_view text, std::int32_t tag) { Items.push_back({std::string(text), tag}); }

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    bool Empty() const { return Items.empty(); }
    const std::string& operator[](std::int32_t index) const { return Items[At(index)].Text; }
    const std::string& Get(std::int32_t index) const { return Items[At(index)].Text; }
    std::int32_t Tag(std::int32_t index) const { return Items[At(index)].Tag; }
    void Put(std::int32_t index, std::string text) { Items[At(index)].Text = std::move(text); }
    void Delete(std::int32_t index);
    void Clear() { Items.clear(); }
    void Assign(const TTextLineList& other) { Items = other.Items; }

    // The first entry whose text equals the given one without regard to
    // letter case, or -1.
    std::int32_t IndexOf(std::string_view text) const;

    std::vector<std::string> Texts() const;
    const std::vector<TTextLine>& Entries() const { return Items; }
    bool operator==(const TTextLineList& other) const { return Items == other.Items; }

private:
    // Indices come from the program's own bookkeeping; a wrong one is a bug,
    // so it is stopped here instead of touching foreign memory.
    std::size_t At(std::int32_t index) const;

    std::vector<TTextLine> Items;
};

} // namespace quarnel
