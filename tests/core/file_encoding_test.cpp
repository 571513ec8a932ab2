// Program files in UTF-8 and Windows-1252: which encoding the bytes are read
// in, what the machine sees of them, and the byte-exact way back.

#include "line_text.h"
#include "temp_dir.h"
#include "text1252.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;

struct EncodingCase {
    const char* name;
    std::string bytes;
    TFileEncoding encoding;
    std::vector<std::string> text;    // as an editor shows it
    std::vector<std::string> machine; // as checker and interpreter read it
    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramFileEncoding : public testing::TestWithParam<EncodingCase> {};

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

    WriteProgramFile(dir.File("copy.txt"), text.Lines, text.LineBreak, text.Encoding);
    EXPECT_EQ(TempDir::ReadAll(dir.File("copy.txt")), c.bytes);
}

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

TEST(ProgramFileEncoding, LossyReadingMarksEachBadByteOnce) {
    EXPECT_EQ(Utf8ToCp1252Lossy("a\xFF"
                                "b\xE2\x82"
                                "c\xC3\xA4"),
              "a?b??c\xE4");
}

} // namespace
} // namespace quarnel
