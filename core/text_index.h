#pragma once
// A hash index over texts that stay alive elsewhere, matching either byte
// for byte or without regard to Windows-1252 letter case. Label lookups in
// programs with hundreds of thousands of lines use it: open addressing in
// one array keeps them linear and cache-friendly.

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarnel {

class TTextIndex {
public:
    explicit TTextIndex(bool ignoreCase, std::size_t expected = 0);

    // The value stored with an equal text; when there is none, the text is
    // added with `initial`. The reference is valid until the next call.
    std::int32_t& FindOrAdd(std::string_view text, std::int32_t initial);
    // The value stored with an equal text, or nullptr.
    const std::int32_t* Find(std::string_view text) const;

private:
    struct Slot {
        std::uint64_t Hash = 0;
        std::string_view Text;
        std::int32_t Value = 0;
        bool Used = false;
    };

    std::uint64_t HashOf(std::string_view text) const;
    bool Equal(std::string_view a, std::string_view b) const;
    std::size_t Probe(std::string_view text, std::uint64_t hash) const;
    void Grow();

    bool IgnoreCase;
    std::size_t Count = 0;
    std::vector<Slot> Slots;
};

} // namespace quarnel
