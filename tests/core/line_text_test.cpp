// Program text files: splitting, the remembered line break, the byte-exact
// round trip, and the safe replacement of a file.

#include "file_io.h"
#include "line_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quarnel {
namespace {

using test::TempDir;

// One input for SplitLines, with the lines and the break style it must report. roundTrips is false
// where the input's breaks differ from one another, since JoinLines writes a single style and
// cannot rebuild them.
struct SplitCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    TLineBreak style;
    bool roundTrips = true;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class SplitProgramText : public testing::TestWithParam<SplitCase> {};

// SplitLines fills the given list and returns the style, and JoinLines puts that style between the
// lines. A last empty line therefore stands for a final break, as in CrLfFinal.
TEST_P(SplitProgramText, SplitsAndRemembersTheStyleAndRoundTrips) {
    const auto& c = GetParam();
    TTextLineList lines;
    lines.Add("alt"); // cleared first
    EXPECT_EQ(SplitLines(c.bytes, lines), c.style);
    EXPECT_EQ(lines.Texts(), c.lines);
    // One consistent style writes back the same bytes; a mixture cannot.
    if (c.roundTrips) {
        EXPECT_EQ(JoinLines(lines, c.style), c.bytes);
    }
}

// An empty input yields no lines, while a lone break yields two empty ones. With no break at all,
// and in both mixed inputs, the reported style is CRLF. LF followed by CR counts as two breaks,
// not as a reversed CRLF. NUL bytes and a leading mark stay in the line text, because splitting
// knows nothing of encodings.
INSTANTIATE_TEST_SUITE_P(
    Files, SplitProgramText,
    testing::Values(
        SplitCase{"Empty", "", {}, TLineBreak::CRLF},
        SplitCase{"NoBreak", "lade 1", {"lade 1"}, TLineBreak::CRLF},
        SplitCase{"CrLf", "a\r\nb", {"a", "b"}, TLineBreak::CRLF},
        SplitCase{"CrLfFinal", "a\r\nb\r\n", {"a", "b", ""}, TLineBreak::CRLF},
        SplitCase{"Lf", "a\nb\n", {"a", "b", ""}, TLineBreak::LF},
        SplitCase{"Cr", "a\rb\r", {"a", "b", ""}, TLineBreak::CR},
        SplitCase{"OnlyBreak", "\n", {"", ""}, TLineBreak::LF},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}, TLineBreak::CRLF, false},
        SplitCase{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, TLineBreak::CRLF, false},
        SplitCase{
            "NulKept", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}, TLineBreak::LF},
        SplitCase{
            "BomIsText", "\xEF\xBB\xBFlade 1\r\n", {"\xEF\xBB\xBFlade 1", ""}, TLineBreak::CRLF}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte value except CR and LF goes into the first line, so only the two break bytes may be
// treated specially when reading or writing. The five lines are that line, "lade 1", an empty
// line, "end." and the empty line after the final LF.
TEST(ProgramFile, ReadsAndWritesBackTheSameBytes) {
    TempDir dir;
    std::string bytes;
    for (int c = 0; c < 256; ++c) {
        if (c != '\r' && c != '\n') {
            bytes.push_back(static_cast<char>(c));
        }
    }
    bytes += "\nlade 1\n\nend.\n";
    const std::string path = dir.Write("prog.txt", bytes);
    const TProgramFile file = ReadProgramFile(path);
    EXPECT_EQ(file.LineBreak, TLineBreak::LF);
    EXPECT_EQ(file.Lines.Count(), 5);
    WriteProgramFile(dir.File("copy.txt"), file.Lines, file.LineBreak);
    EXPECT_EQ(TempDir::ReadAll(dir.File("copy.txt")), bytes);
}

// A single CR break is enough to fix the style. A line far longer than any usual buffer must come
// back at its full length.
TEST(ProgramFile, TwoMegabyteLineSurvives) {
    TempDir dir;
    const std::string longLine(2 * 1024 * 1024, 'x');
    const std::string path = dir.Write("lang.txt", "end.\r" + longLine);
    const TProgramFile file = ReadProgramFile(path);
    ASSERT_EQ(file.Lines.Count(), 2);
    EXPECT_EQ(file.Lines[1].size(), longLine.size());
    EXPECT_EQ(file.LineBreak, TLineBreak::CR);
}

// Files are read up to kMaxFileBytes; one byte more, or a device that never
// ends, is refused with a message naming the file instead of eating memory.
TEST(ProgramFile, FilesAboveTheSizeLimitAreRefusedByName) {
    TempDir dir;
    const std::string atLimit = dir.File("genau.txt");
    const std::string aboveLimit = dir.File("zu_gross.txt");
    std::ofstream(atLimit).close();
    std::ofstream(aboveLimit).close();
    // Sparse files: no disk space, no time to write them.
    std::filesystem::resize_file(atLimit, kMaxFileBytes);
    std::filesystem::resize_file(aboveLimit, kMaxFileBytes + 1);
    // At exactly the limit the raw read still succeeds and returns every byte.
    EXPECT_EQ(ReadFileBytes(atLimit).size(), kMaxFileBytes);
    try {
        ReadProgramFile(aboveLimit);
        ADD_FAILURE() << "no error for " << aboveLimit;
    } catch (const TFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Die Datei \x84" + aboveLimit +
                                             "\x93 kann nicht gelesen werden: Sie ist gr\xF6\xDF"
                                             "er als 64 MiB.");
    }
}

// The message quotes the path and appends the reason text, here the one for a missing file. A
// folder is refused with the same exception type.
TEST(ProgramFile, MissingOrUnreadableFileGivesAMessageWithNameAndReason) {
    TempDir dir;
    try {
        ReadProgramFile(dir.File("fehlt.txt"));
        FAIL() << "no error";
    } catch (const TFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Die Datei \x84" + dir.File("fehlt.txt") +
                      "\x93 kann nicht gelesen werden: Datei oder Ordner nicht gefunden.");
    }
    std::filesystem::create_directory(dir.File("ordner.txt"));
    EXPECT_THROW(ReadProgramFile(dir.File("ordner.txt")), TFileError);
}

// Both writes must fail: one into a folder that does not exist, the other onto a folder itself.
// Neither may touch prog.txt, and only after that is a successful overwrite checked.
TEST(ProgramFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.Write("prog.txt", "alt");
    EXPECT_THROW(
        WriteProgramFile(dir.File("fehlt/prog.txt"), TTextLineList{"neu"}, TLineBreak::CRLF),
        TFileError);
    std::filesystem::create_directory(dir.File("ordner"));
    EXPECT_THROW(WriteProgramFile(dir.File("ordner"), TTextLineList{"neu"}, TLineBreak::CRLF),
                 TFileError);
    EXPECT_EQ(TempDir::ReadAll(path), "alt");
    WriteProgramFile(path, TTextLineList{"neu", ""}, TLineBreak::CRLF);
    // The trailing empty line becomes the final CRLF, so the two lines give "neu" followed by one
    // break.
    EXPECT_EQ(TempDir::ReadAll(path), "neu\r\n");
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path)) {
        ++files;
    }
    EXPECT_EQ(files, 2); // prog.txt and the folder
}

} // namespace
} // namespace quarnel
