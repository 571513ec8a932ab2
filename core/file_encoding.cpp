/*
 * Decides which encoding a file's bytes are in and which mark a file of that encoding starts with,
 * so readers can strip the mark and writers can put it back.
 */
#include "file_encoding.h"

#include "text1252.h"

#include <algorithm>

namespace quarnel {

TFileEncoding DetectEncoding(std::string_view bytes) {
    if (!IsValidUtf8(bytes)) {
        return TFileEncoding::Windows1252;
    }
    if (bytes.starts_with(kUtf8Mark)) {
        return TFileEncoding::Utf8WithMark;
    }
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    // Pure ASCII without a mark counts as Windows-1252, since both encodings spell it with the
    // same bytes.
    return beyondAscii ? TFileEncoding::Utf8 : TFileEncoding::Windows1252;
}

std::string_view LeadingMark(TFileEncoding encoding) {
    return encoding == TFileEncoding::Utf8WithMark ? kUtf8Mark : std::string_view();
}

} // namespace quarnel
