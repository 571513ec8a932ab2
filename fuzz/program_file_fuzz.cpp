// Program text: splitting into lines and joining them with the style found
// gives back the same lines and style; a text that uses one kind of line
// break only (or none) is written back byte for byte, in the encoding it was
// read in, which reading it again finds once more.

#include "fuzz_support.h"

using namespace quarnel;

namespace {

// Whether the bytes hold at most one of CR LF, lone CR and lone LF.
bool SingleStyle(std::string_view bytes) {
    bool crlf = false, cr = false, lf = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            crlf = true;
            ++i;
        } else if (bytes[i] == '\r') {
            cr = true;
        } else if (bytes[i] == '\n') {
            lf = true;
        }
    }
    return int(crlf) + int(cr) + int(lf) <= 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    TTextLineList lines;
    const TLineBreak style = SplitLines(bytes, lines);
    const std::string written = JoinLines(lines, style);

    TTextLineList again;
    const TLineBreak styleAgain = SplitLines(written, again);
    fuzz::Require(again == lines, "read, write, read gives the same lines");
    fuzz::Require(styleAgain == style, "and the same line break");
    if (SingleStyle(bytes)) {
        fuzz::Require(written == bytes, "a single-style text is written back byte for byte");
        const TProgramFile file = SplitProgramFile(bytes);
        const std::string saved = ProgramFileBytes(file.Lines, file.LineBreak, file.Encoding);
        fuzz::Require(saved == bytes, "and so is a file, in its own encoding");
        fuzz::Require(DetectEncoding(saved) == file.Encoding, "which reads back the same");
    }
    return 0;
}
