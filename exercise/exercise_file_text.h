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

// The encoding is decided as for program files (DetectEncoding): the whole
// file must be well-formed UTF-8, otherwise every byte is Windows-1252 (a
// leading byte order mark is dropped either way).
TDecodedText DecodeTestFileText(std::string_view bytes);

} // namespace quarnel
