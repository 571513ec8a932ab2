// Program files in UTF-8 and Windows-1252: which encoding the bytes are read
// in, what the machine sees of them, and the byte-exact way back.

#include "line_text.h"
#include "temp_dir.h"
#include "text1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;

// One program file as it lies on disk, with three expectations: the encoding both readers must
// report, the lines as an editor shows them, and the lines after conversion for the machine. The
// name serves only as the printed test name.
struct EncodingCase {
    const char* name;
    // Written to disk as is and compared byte for byte with the copy written back, so it must be
    // exactly what the round trip produces.
    std::string bytes;
    TFileEncoding encoding;
    std::vector<std::string> text;    // as an editor shows it
    std::vector<std::string> machine; // as checker and interpreter read it
    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramFileEncoding : public testing::TestWithParam<EncodingCase> {};

// Each case is read twice, once as text and once for the machine. The text lines are then written
// out again with the detected break and encoding, and the copy must equal the original bytes. A
// mark, a final break and bytes that were never decoded must therefore all come back unchanged.
TEST_P(ProgramFileEncoding, ReadsInTheRightEncodingAndWritesTheSameBytesBack) {
    const auto& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("prog.txt", c.bytes);

    const TProgramFile text = ReadProgramText(path);
    EXPECT_EQ(text.Encoding, c.encoding);
    EXPECT_EQ(text.Lines.Texts(), c.text);

    const TProgramFile machine = ReadProgramFile(path);
    EXPECT_EQ(machine.Encoding, c.encoding);
    EXPECT_EQ(machine.Lines.Texts(), c.machine);

    // Writing from the text lines rather than the machine lines makes an exact round trip
    // possible. The machine lines of a UTF-8 file differ from its bytes, as the Utf8Lf case shows.
    WriteProgramFile(dir.File("copy.txt"), text.Lines, text.LineBreak, text.Encoding);
    EXPECT_EQ(TempDir::ReadAll(dir.File("copy.txt")), c.bytes);
}

// Plain ASCII counts as Windows1252 here, not as UTF-8, as the Ascii case shows. A trailing break
// yields a last empty line, and a lone CR is a break too, as in Utf8BeyondWindows1252. OnlyTheMark
// yields no lines at all, so the writer must restore the mark from the encoding alone. In
// MarkBeforeBrokenBytes a later bad byte makes the whole file Windows1252, so the mark stays in
// the first line as three ordinary bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramFileEncoding,
    testing::Values(EncodingCase{"Ascii",
                                 "lade 1\r\nend.",
                                 TFileEncoding::Windows1252,
                                 {"lade 1", "end."},
                                 {"lade 1", "end."}},
                    EncodingCase{"Windows1252HighBytes",
                                 "print gr\xFC\xDF"
                                 "e \x80\n",
                                 TFileEncoding::Windows1252,
                                 {"print gr\xFC\xDF"
                                  "e \x80",
                                  ""},
                                 {"print gr\xFC\xDF"
                                  "e \x80",
                                  ""}},
                    EncodingCase{"Utf8Lf",
                                 "print gr\xC3\xBC\xC3\x9F"
                                 "e \xE2\x82\xAC\nend.\n",
                                 TFileEncoding::Utf8,
                                 {"print gr\xC3\xBC\xC3\x9F"
                                  "e \xE2\x82\xAC",
                                  "end.", ""},
                                 {"print gr\xFC\xDF"
                                  "e \x80",
                                  "end.", ""}},
                    EncodingCase{"Utf8WithMarkCrLf",
                                 "\xEF\xBB\xBFlade 1\r\nend.\r\n",
                                 TFileEncoding::Utf8WithMark,
                                 {"lade 1", "end.", ""},
                                 {"lade 1", "end.", ""}},
                    EncodingCase{
                        "OnlyTheMark", "\xEF\xBB\xBF", TFileEncoding::Utf8WithMark, {}, {}},
                    // Characters the machine cannot hold become "?", one per character.
                    EncodingCase{"Utf8BeyondWindows1252",
                                 "print \xCE\xA9 \xF0\x9F\x98\x80\r",
                                 TFileEncoding::Utf8,
                                 {"print \xCE\xA9 \xF0\x9F\x98\x80", ""},
                                 {"print ? ?", ""}},
                    // Not UTF-8 after all: every byte stays as it was.
                    EncodingCase{"BrokenSequence",
                                 "print \xC3( \xC3\xBC",
                                 TFileEncoding::Windows1252,
                                 {"print \xC3( \xC3\xBC"},
                                 {"print \xC3( \xC3\xBC"}},
                    EncodingCase{"Overlong",
                                 "\xC0\xAF\xC3\xBC",
                                 TFileEncoding::Windows1252,
                                 {"\xC0\xAF\xC3\xBC"},
                                 {"\xC0\xAF\xC3\xBC"}},
                    EncodingCase{"Surrogate",
                                 "\xED\xA0\x80",
                                 TFileEncoding::Windows1252,
                                 {"\xED\xA0\x80"},
                                 {"\xED\xA0\x80"}},
                    EncodingCase{"CutOffAtTheEnd",
                                 "end.\n\xE2\x82",
                                 TFileEncoding::Windows1252,
                                 {"end.", "\xE2\x82"},
                                 {"end.", "\xE2\x82"}},
                    EncodingCase{"MarkBeforeBrokenBytes",
                                 "\xEF\xBB\xBFgr\xFC\n",
                                 TFileEncoding::Windows1252,
                                 {"\xEF\xBB\xBFgr\xFC", ""},
                                 {"\xEF\xBB\xBFgr\xFC", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The one detection for program and test files: well-formed UTF-8 in the
// sense of RFC 3629 throughout, or Windows-1252.
TEST(ProgramFileEncoding, OnlyStrictUtf8IsUtf8) {
    // One byte string for the detector and the encoding it must return; name is streamed on
    // failure.
    struct Case {
        const char* name;
        std::string bytes;
        TFileEncoding encoding;
    };
    // The accepted rows sit at the edges of the well-formed ranges: the lowest two-byte lead, both
    // sides of the surrogate gap, and the highest code point. Each refused row lies just outside
    // one of those edges.
    const Case cases[] = {
        {"two bytes", "\xC2\x80", TFileEncoding::Utf8},
        {"three bytes", "\xE2\x82\xAC", TFileEncoding::Utf8},
        {"last before the surrogates", "\xED\x9F\xBF", TFileEncoding::Utf8},
        {"first after the surrogates", "\xEE\x80\x80", TFileEncoding::Utf8},
        {"four bytes", "\xF0\x90\x80\x80", TFileEncoding::Utf8},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", TFileEncoding::Utf8},
        {"with the mark", "\xEF\xBB\xBF\xC3\xBC", TFileEncoding::Utf8WithMark},
        {"lead C0", "\xC0\x80", TFileEncoding::Windows1252},
        {"lead C1", "\xC1\xBF", TFileEncoding::Windows1252},
        {"overlong three bytes", "\xE0\x9F\xBF", TFileEncoding::Windows1252},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", TFileEncoding::Windows1252},
        {"surrogate D800", "\xED\xA0\x80", TFileEncoding::Windows1252},
        {"surrogate DFFF", "\xED\xBF\xBF", TFileEncoding::Windows1252},
        {"above U+10FFFF", "\xF4\x90\x80\x80", TFileEncoding::Windows1252},
        {"lead F5", "\xF5\x80\x80\x80", TFileEncoding::Windows1252},
        {"lead F8", "\xF8\x88\x80\x80\x80", TFileEncoding::Windows1252},
        {"lead FF", "\xFF", TFileEncoding::Windows1252},
        {"lone continuation", "\x80", TFileEncoding::Windows1252},
        {"cut off", "\xE2\x82", TFileEncoding::Windows1252},
        // One bad spot anywhere makes the whole file Windows-1252, however
        // much before it decodes.
        {"good then bad", "\xC3\xBC\xC3\xBC\xFC", TFileEncoding::Windows1252},
        {"Windows-1252 that starts like UTF-8", "Ma\xDF\x93 f\xFCr", TFileEncoding::Windows1252},
    };
    // DetectEncoding takes the raw bytes, mark included. The same call that reports Utf8WithMark
    // must therefore still refuse anything after the mark that is not well formed.
    for (const Case& c : cases) {
        EXPECT_EQ(DetectEncoding(c.bytes), c.encoding) << c.name;
    }
}

// A well-formed sequence becomes one byte, and each byte that belongs to no well-formed sequence
// becomes one "?". Traced: \xFF gives one "?", the cut-off pair \xE2\x82 gives two, and \xC3\xA4
// becomes the single byte \xE4.
TEST(ProgramFileEncoding, LossyReadingMarksEachBadByteOnce) {
    EXPECT_EQ(Utf8ToCp1252Lossy("a\xFF"
                                "b\xE2\x82"
                                "c\xC3\xA4"),
              "a?b??c\xE4");
}

} // namespace
} // namespace quarnel
