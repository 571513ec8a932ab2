#pragma once
// The INI format of Syntax.ini: Windows-1252 lines, sections, key = value
// entries, section names and keys without regard to letter case, and the
// last section of a name (and the last key within it) counting.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

class TIniFile {
public:
    static TIniFile Parse(std::string_view bytes);
    // A missing file gives an empty INI; an unreadable one throws TFileError.
    static TIniFile Load(const std::string& path);

    // The trimmed value of the key in the last section of that name, or
    // nothing when the section or key is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;

    // Replaces the key's entry in place, appends it to the section, or
    // appends the section after the last one.
    void Write(std::string_view section, std::string_view key, std::string value);

    // Every section with its entries, then an empty line; CR LF throughout.
    std::string Serialize() const;

private:
    struct Entry {
        std::string Key;
        std::string Value;
        bool IsKeyed = true; // a line without "=" is kept but found by no key
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };

    const Section* LastSection(std::string_view name) const;
    Section* LastSection(std::string_view name);
    static const Entry* LastEntry(const Section& section, std::string_view key);

    std::vector<Section> Sections;
};

} // namespace quarnel
