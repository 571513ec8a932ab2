// The syntax file and program readers on hostile input: whatever the bytes,
// they finish, keep every byte of a line and never crash.

#include "ini_file.h"
#include "line_text.h"
#include "syntax.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace quarnel {
namespace {

using test::TempDir;

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    // Favour the bytes the readers look at, so the structure gets exercised.
    static const char interesting[] = "[]=;\r\n \t\0xX$0-";
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        b = random() % 2 ? interesting[random() % (sizeof interesting - 1)]
                         : static_cast<char>(random() % 256);
    }
    return bytes;
}

TEST(Robustness, ArbitraryBytesAsSyntaxFile) {
    std::mt19937 random(20261215);
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomBytes(random, random() % 600);
        TSyntax syntax;
        syntax.LoadFromFile(dir.Write("Syntax.ini", bytes));
        // Whatever was read must serialise and read back to the same fields.
        syntax.SaveToFile(dir.File("Syntax.ini"));
        TSyntax again;
        again.LoadFromFile(dir.File("Syntax.ini"));
        EXPECT_EQ(again.StackSize, syntax.StackSize);
        EXPECT_EQ(again.CaseSensitive, syntax.CaseSensitive);
        EXPECT_EQ(again.ReadInt, syntax.ReadInt);
        EXPECT_EQ(again.Label, syntax.Label);
        EXPECT_EQ(again.Ret, syntax.Ret);
        // Parsing any line with what was read never fails.
        syntax.ParseCommand(bytes.substr(0, 8),
                            bytes.substr(std::min<std::size_t>(8, bytes.size())));
    }
}

TEST(Robustness, ArbitraryBytesAsProgramKeepEveryByte) {
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomBytes(random, random() % 600);
        TTextLineList lines;
        SplitLines(bytes, lines);
        std::size_t kept = 0;
        for (const auto& line : lines.Entries()) {
            EXPECT_EQ(line.Text.find_first_of("\r\n"), std::string::npos);
            kept += line.Text.size();
        }
        std::size_t breaks = 0, breakBytes = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++breaks, breakBytes += 2, ++i;
            } else if (bytes[i] == '\r' || bytes[i] == '\n') {
                ++breaks, ++breakBytes;
            }
        }
        EXPECT_EQ(kept + breakBytes, bytes.size());
        EXPECT_EQ(lines.Count(), bytes.empty() ? 0 : static_cast<std::int32_t>(breaks) + 1);
    }
}

TEST(Robustness, HugeSyntaxFileLineAndDuplicates) {
    TempDir dir;
    std::string text = "[BasicOperators]\nReadInt=" + std::string(2 * 1024 * 1024, 'r') + "\n";
    for (int i = 0; i < 1000; ++i) {
        text +=
            "[BasicOperators]\nJmp=j" + std::to_string(i) + "\nJmp=k" + std::to_string(i) + "\n";
    }
    TSyntax syntax;
    syntax.LoadFromFile(dir.Write("Syntax.ini", text));
    EXPECT_EQ(syntax.Jmp, "k999");
    EXPECT_EQ(syntax.ReadInt, "read"); // only the last section of the name counts
}

} // namespace
} // namespace quarnel
