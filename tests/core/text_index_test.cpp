/*
 * Checks the text index in both modes: FindOrAdd returns a reference to the value stored for a
 * text, storing the given value only when the text is new, and Find returns a pointer to it or
 * null.
 */
#include "text_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

TEST(TextIndex, CaseInsensitiveKeepsTheFirstValueAndSurvivesGrowth) {
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i) {
        texts.push_back(":Marke\xC4" + std::to_string(i));
    }
    TTextIndex index(true); // no size given: it must grow many times
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(index.FindOrAdd(texts[i], i), i);
    }
    const std::string upper = ":MARKE\xC4"
                              "42";
    const std::string lower = ":marke\xE4"
                              "42";
    // In case-insensitive mode this differently cased spelling of text 42 matches the stored
    // entry, so 99 is ignored and the first value stays.
    EXPECT_EQ(index.FindOrAdd(upper, 99), 42);
    ASSERT_NE(index.Find(lower), nullptr);
    EXPECT_EQ(*index.Find(lower), 42);
    EXPECT_EQ(index.Find(":marke5000"), nullptr);
    EXPECT_EQ(index.Find(""), nullptr);
}

TEST(TextIndex, ByteForByteCountsPerText) {
    const std::string a = ":a", b = ":A", c = ":a";
    TTextIndex index(false);
    // Incrementing the returned reference counts each text: :a twice and :A once, because
    // byte-for-byte mode keeps case apart.
    index.FindOrAdd(a, 0)++;
    index.FindOrAdd(b, 0)++;
    index.FindOrAdd(c, 0)++;
    EXPECT_EQ(*index.Find(":a"), 2);
    EXPECT_EQ(*index.Find(":A"), 1);
}

} // namespace
} // namespace quarnel
