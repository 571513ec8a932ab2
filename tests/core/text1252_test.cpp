/*
 * Exercises the Windows-1252 text helpers, namely trimming, lower-casing, case-insensitive
 * comparison and conversion to and from UTF-8 with an error offset, together with the line list's
 * editing and its lookup that ignores case.
 */
#include "text1252.h"
#include "text_line_list.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(Text1252, TrimRemovesAllControlCodesAndBlanksOnly) {
    // The explicit length of 11 keeps the final NUL, which Trim removes together with the other
    // control codes and blanks at both ends.
    EXPECT_EQ(Trim(std::string("\x01\t \r\nab c\x1f \0", 11)), "ab c");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    // 0xA0 (no-break space) and 0x7F are not trimmed.
    EXPECT_EQ(Trim("\xA0x\x7F"), "\xA0x\x7F");
    EXPECT_TRUE(IsBlank(" \t\r"));
    EXPECT_FALSE(IsBlank(" ; "));
}

TEST(Text1252, LowerCasesExactlyTheListedCapitals) {
    std::string expected;
    for (int c = 0; c < 256; ++c) {
        // The expected result adds 32 to A–Z, 0xC0–0xD6 and 0xD8–0xDE, maps the four capitals
        // below to their own lower bytes, and leaves every other byte unchanged, including 0xD7
        // and 0xDF.
        const bool capital =
            (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE);
        int lower = capital ? c + 32 : c;
        if (c == 0x8A)
            lower = 0x9A; // Š
        if (c == 0x8C)
            lower = 0x9C; // Œ
        if (c == 0x8E)
            lower = 0x9E; // Ž
        if (c == 0x9F)
            lower = 0xFF; // Ÿ
        EXPECT_EQ(LowerChar(static_cast<unsigned char>(c)), lower) << "byte " << c;
    }
    EXPECT_EQ(LowerCase("READ \xC4\xD6\xDC\xDF\xD7"), "read \xE4\xF6\xFC\xDF\xD7");
}

TEST(Text1252, CaseInsensitiveComparison) {
    EXPECT_TRUE(SameTextIgnoringCase(":LOOP", ":loop"));
    EXPECT_TRUE(SameTextIgnoringCase("\xC4rger", "\xE4RGER"));
    EXPECT_FALSE(SameTextIgnoringCase(":loop", ":loop "));
    // No expansion is done: 0xDF is one byte and never equals "SS", and a trailing blank makes two
    // texts differ.
    EXPECT_FALSE(SameTextIgnoringCase("\xDF", "SS"));
}

// All 256 bytes, including those the code page leaves undefined such as 0x81, must survive the
// conversion there and back.
TEST(Text1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    const auto back = Utf8ToCp1252(utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Text1252, SpecialCharactersMapToTheirUnicode) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x80", "\u20AC"}, {"\x8A", "\u0160"}, {"\x9F", "\u0178"},           {"\x93", "\u201C"},
        {"\xFC", "\u00FC"}, {"\x81", "\u0081"}, {"G\xFCltig", "G\u00FCltig"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(c.cp1252)) << c.utf8;
    }
}

TEST(Text1252, RefusesWhatItCannotHoldAndTellsWhere) {
    struct Case {
        std::string utf8;
        std::size_t offset;
    };
    const Case cases[] = {
        {"ab\u4E2Dc", 2},       // CJK has no byte
        {"x\u0100", 1},         // Latin Extended-A outside the table
        {"ok\xC3", 2},          // truncated sequence
        {"\xC0\x80", 0},        // overlong NUL
        {"a\xED\xA0\x80", 1},   // surrogate
        {"\xFF", 0},            // never valid
        {"\xF0\x9F\x98\x80", 0} // emoji
    };
    for (const auto& c : cases) {
        std::size_t offset = 999;
        // On failure the result is empty and the offset receives the byte position where the
        // offending sequence starts in the UTF-8 input.
        EXPECT_FALSE(Utf8ToCp1252(c.utf8, &offset).has_value()) << c.utf8;
        EXPECT_EQ(offset, c.offset) << c.utf8;
    }
}

TEST(TextLineList, EditsAndFindsWithoutRegardToCase) {
    TTextLineList list;
    // The second argument sets the line's tag, which travels with its line.
    list.Add(":Loop", 4);
    list.Add("lade 1");
    list.Add(":loop", 7);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(":LOOP"), 0);
    EXPECT_EQ(list.Tag(0), 4);
    EXPECT_EQ(list.IndexOf("fehlt"), -1);
    list.Delete(0);
    // After Delete(0) the later line moves to index 1 and keeps its tag 7; IndexOf returns -1 when
    // no line matches.
    EXPECT_EQ(list.IndexOf(":LOOP"), 1);
    EXPECT_EQ(list.Tag(1), 7);
    list.Put(0, "x");
    EXPECT_EQ(list[0], "x");
    TTextLineList copy;
    copy.Assign(list);
    EXPECT_EQ(copy, list);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Assign made an independent copy, so clearing the original leaves it untouched; Get and Put
    // throw out_of_range for an index outside the list.
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_THROW(list.Get(0), std::out_of_range);
    EXPECT_THROW(copy.Put(-1, ""), std::out_of_range);
}

} // namespace
} // namespace quarnel
