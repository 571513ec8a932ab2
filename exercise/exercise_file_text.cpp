#include "exercise_file_text.h"

#include "file_encoding.h"
#include "text1252.h"

namespace quarnel {

TDecodedText DecodeTestFileText(std::string_view bytes) {
    const TFileEncoding encoding = DetectEncoding(bytes);
    if (encoding == TFileEncoding::Windows1252) {
        // A program file keeps a mark before bytes that are not UTF-8, to
        // save them back unchanged; a test file is only read, and the three
        // bytes would spoil its first case.
        if (bytes.starts_with(kUtf8Mark)) {
            bytes.remove_prefix(kUtf8Mark.size());
        }
        return {std::string(bytes), std::nullopt};
    }
    const std::size_t mark = LeadingMark(encoding).size();
    std::size_t bad = 0;
    if (auto text = Utf8ToCp1252(bytes.substr(mark), &bad)) {
        return {std::move(*text), std::nullopt};
    }
    return {std::string(bytes.substr(mark)), mark + bad};
}

} // namespace quarnel
