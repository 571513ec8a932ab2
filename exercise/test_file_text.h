#pragma once
// The text of a test file: teachers write them in any editor, so UTF-8 and
// Windows-1252 are both accepted and told apart by their bytes.

#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

struct TDecodedText {
    std::string Text; // Windows-1252
    // Set when the file is UTF-8 but holds a character Windows-1252 lacks:
    // the byte offset of that character.
    std::optional<std::size_t> Unrepresentable;
};

// A byte order mark or valid UTF-8 with non-ASCII characters makes it UTF-8;
// anything else is taken as Windows-1252 as it stands.
TDecodedText DecodeTestFileText(std::string_view bytes);

} // namespace quarnel
