#include "test_file_text.h"

#include "text1252.h"

namespace quarnel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at pos, or 0.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0                 ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 0;
    if (length == 0 || pos + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(bytes[pos + i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

TDecodedText DecodeTestFileText(std::string_view bytes) {
    const bool marked = bytes.starts_with(kByteOrderMark);
    if (marked) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::size_t bad = 0;
    if (auto text = Utf8ToCp1252(bytes, &bad)) {
        return {std::move(*text), std::nullopt};
    }
    // Conversion stops at the first character it cannot take. A well-formed
    // sequence there means UTF-8 with a character outside Windows-1252;
    // otherwise the bytes were never UTF-8.
    if (Utf8SequenceAt(bytes, bad) != 0) {
        return {std::string(bytes), bad + (marked ? kByteOrderMark.size() : 0)};
    }
    return {std::string(bytes), std::nullopt};
}

} // namespace quarnel
