/*
 * Holds an INI file as an ordered list of sections, each an ordered list of entries, so Serialize
 * writes back the sections and entries in the order they were read or added. Parse builds the
 * list, Read and Write both look up the last section of a name and the last keyed entry in it, and
 * Write edits the list in place. Comment lines and lines before the first section are dropped by
 * Parse and are therefore gone after Serialize.
 */
#include "ini_file.h"

#include "file_io.h"
#include "line_text.h"
#include "text1252.h"

#include <utility>

namespace quarnel {

TIniFile TIniFile::Parse(std::string_view bytes) {
    TIniFile ini;
    TTextLineList lines;
    SplitLines(bytes, lines);
    for (const auto& line : lines.Entries()) {
        const std::string_view text = TrimView(line.Text);
        if (text.empty() || text.front() == ';') {
            continue;
        }
        // A line like "[ name ]" opens section "name"; at least two characters are needed, so a
        // lone "[" falls through to the entry rules.
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            ini.Sections.push_back({Trim(text.substr(1, text.size() - 2)), {}});
            continue;
        }
        if (ini.Sections.empty()) {
            continue;
        }
        // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            // The whole trimmed line is kept in Key so that Serialize writes it back unchanged.
            ini.Sections.back().Entries.push_back({std::string(text), {}, false});
        } else {
            ini.Sections.back().Entries.push_back(
                {Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)), true});
        }
    }
    return ini;
}

TIniFile TIniFile::Load(const std::string& path) {
    const auto bytes = ReadFileIfExists(path);
    return bytes ? Parse(*bytes) : TIniFile{};
}

const TIniFile::Section* TIniFile::LastSection(std::string_view name) const {
    for (auto it = Sections.rbegin(); it != Sections.rend(); ++it) {
        if (SameTextIgnoringCase(it->Name, name)) {
            return &*it;
        }
    }
    return nullptr;
}

TIniFile::Section* TIniFile::LastSection(std::string_view name) {
    // The object is non-const here, so the cast only removes the const that the const search
    // itself added.
    return const_cast<Section*>(std::as_const(*this).LastSection(name));
}

const TIniFile::Entry* TIniFile::LastEntry(const Section& section, std::string_view key) {
    for (auto it = section.Entries.rbegin(); it != section.Entries.rend(); ++it) {
        if (it->IsKeyed && SameTextIgnoringCase(it->Key, key)) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
    const Section* found = LastSection(section);
    if (!found) {
        return std::nullopt;
    }
    if (const Entry* entry = LastEntry(*found, key)) {
        return entry->Value;
    }
    return std::nullopt;
}

void TIniFile::Write(std::string_view section, std::string_view key, std::string value) {
    Section* found = LastSection(section);
    if (!found) {
        Sections.push_back({std::string(section), {}});
        found = &Sections.back();
    }
    if (const Entry* entry = LastEntry(*found, key)) {
        // The entry lies in *found, a non-const section, so it can be written through the const
        // pointer that the static LastEntry returns.
        const_cast<Entry*>(entry)->Value = std::move(value);
    } else {
        found->Entries.push_back({std::string(key), std::move(value), true});
    }
}

std::string TIniFile::Serialize() const {
    std::string text;
    for (const auto& section : Sections) {
        text += "[" + section.Name + "]\r\n";
        for (const auto& entry : section.Entries) {
            text += entry.IsKeyed ? entry.Key + "=" + entry.Value : entry.Key;
            text += "\r\n";
        }
        // A blank line follows every section, the last one included.
        text += "\r\n";
    }
    return text;
}

} // namespace quarnel
