// Teachers' test files: any bytes either give cases or a TTestFileError that
// names the file and a line, never another failure; the text is read in one
// encoding throughout, Windows-1252 byte for byte or UTF-8 that converts
// back to the same bytes.

#include "exercise_file.h"
#include "exercise_file_text.h"
#include "fuzz_support.h"
#include "text1252.h"

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = fuzz::Bytes(data, size);
    const TDecodedText decoded = DecodeTestFileText(bytes);
    if (!decoded.Unrepresentable) {
        const bool marked = bytes.starts_with(kUtf8Mark);
        const std::string_view body = marked ? bytes.substr(kUtf8Mark.size()) : bytes;
        const bool utf8 = DetectEncoding(bytes) != TFileEncoding::Windows1252;
        fuzz::Require(utf8 ? Cp1252ToUtf8(decoded.Text) == body : decoded.Text == body,
                      "the text is the bytes in one encoding");
    } else {
        fuzz::Require(*decoded.Unrepresentable < bytes.size() && IsValidUtf8(bytes),
                      "only well-formed UTF-8 can hold a character Windows-1252 lacks");
    }
    try {
        const TTestFile file = ParseTestFile(bytes, "f.test");
        fuzz::Require(!file.Cases.empty(), "a parsed file has a case");
    } catch (const TTestFileError& e) {
        fuzz::Require(std::string_view(e.what()).starts_with("Testdatei \x84"
                                                             "f.test\x93, Zeile "),
                      "a message names the file and the line");
    }
    return 0;
}
