// The find and replace rules on a plain string: direction, no wrap-around,
// case folding, whole words, overlapping occurrences and replacing from the
// caret.

#include "editor/finder.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel {
namespace {

constexpr QChar kCaretMark = QLatin1Char('|');

// A text in memory with a caret and a selection. Texts are written with "|"
// where the caret stands.
class TFakeText : public TSearchText {
public:
    explicit TFakeText(const QString& marked) : FText(marked) {
        FCaret = static_cast<int>(FText.indexOf(kCaretMark));
        FText.remove(FCaret, 1);
        FAnchor = FCaret;
    }

    QString Text() const override { return FText; }
    int Caret() const override { return FCaret; }
    void Select(int start, int end, bool caretAtStart) override {
        FAnchor = caretAtStart ? end : start;
        FCaret = caretAtStart ? start : end;
    }
    void ReplaceRange(int start, int end, const QString& with) override {
        FText.replace(start, end - start, with);
        FCaret = FAnchor = start + static_cast<int>(with.size());
    }

    int Anchor() const { return FAnchor; }
    QString Marked() const { return QString(FText).insert(FCaret, kCaretMark); }

private:
    QString FText;
    int FCaret = 0;
    int FAnchor = 0;
};

constexpr TSearchOptions kDown{};
constexpr TSearchOptions kUp{.Backwards = true};
constexpr TSearchOptions kDownMatchCase{.MatchCase = true};
constexpr TSearchOptions kDownWholeWord{.WholeWord = true};
constexpr TSearchOptions kUpWholeWord{.WholeWord = true, .Backwards = true};

// ---- Find next --------------------------------------------------------------

struct TWalkCase {
    const char* Name;
    QString Text; // "|" marks the caret
    QString What;
    TSearchOptions Options;
    std::vector<int> Hits; // start of each occurrence, in the order found
};

// Calls find-next until it fails and checks every selection on the way: the
// occurrences in order, the caret at the far end in the search direction, and
// a failed search that leaves the last selection alone instead of wrapping.
TEST(FinderFind, RepeatedFindNextVisitsEachOccurrenceOnceThenStops) {
    const std::vector<TWalkCase> cases = {
        {"down from the caret", "ab |ab ab", "ab", kDown, {3, 6}},
        {"down from the start", "|ab ab ab", "ab", kDown, {0, 3, 6}},
        {"down skips one that starts before the caret", "ab a|b", "ab", kDown, {}},
        {"up from the caret", "ab ab| ab", "ab", kUp, {3, 0}},
        {"up from the end", "ab ab ab|", "ab", kUp, {6, 3, 0}},
        {"up skips one that ends behind the caret", "ab a|b", "ab", kUp, {0}},
        {"up from the start finds nothing", "|ab ab", "ab", kUp, {}},
        {"overlapping, down", "|aaaa", "aa", kDown, {0, 2}},
        {"overlapping, up", "aaaa|", "aa", kUp, {2, 0}},
        {"overlapping, odd length, down", "|aaaaa", "aa", kDown, {0, 2}},
        {"overlapping, odd length, up", "aaaaa|", "aa", kUp, {3, 1}},
        {"across a line break", "|a\r\nb a\r\nb", "a\r\nb", kDown, {0, 5}},
        {"case ignored, umlauts", "|Äpfel, äpfel, ÄPFEL", "äPFEL", kDown, {0, 7, 14}},
        {"case ignored, up", "Äpfel, äpfel, ÄPFEL|", "äPFEL", kUp, {14, 7, 0}},
        {"case matched", "|Äpfel, äpfel, ÄPFEL", "äpfel", kDownMatchCase, {7}},
        {"case ignored, capitals beyond Latin-1",
         "|Šal Œuvre ÿ šAL œUVRE Ÿ",
         "šal œuvre Ÿ",
         kDown,
         {0, 12}},
        {"no folding outside Windows-1252", "|ΩД ωд ΩД", "ωд", kDown, {3}},
        {"surrogate pairs", "|😀x 😀X", "😀X", kDown, {0, 4}},
        {"whole word off finds parts of words", "|xaby ab", "ab", kDown, {1, 5}},
        {"whole word between blank and semicolon",
         "|ab1 _ab ab; ab_ 1ab ab",
         "ab",
         kDownWholeWord,
         {8, 20}},
        {"whole word, up", "ab1 _ab ab; ab_ 1ab ab|", "ab", kUpWholeWord, {20, 8}},
        {"whole word at line ends", "|ab\r\nab\nxab", "ab", kDownWholeWord, {0, 4}},
        {"whole word next to an umlaut", "|äab ab", "ab", kDownWholeWord, {4}},
        {"whole word next to letters outside Latin-1", "|ωab ab𝐀 ab", "ab", kDownWholeWord, {9}},
        {"whole word skips a part-word hit before a whole one",
         "|abab ab",
         "ab",
         kDownWholeWord,
         {5}},
    };
    for (const TWalkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeText text(c.Text);
        TFinder finder(text);
        const int length = static_cast<int>(c.What.size());
        for (const int start : c.Hits) {
            ASSERT_TRUE(finder.FindNext(c.What, c.Options)) << "expected a hit at " << start;
            const int end = start + length;
            EXPECT_EQ(text.Caret(), c.Options.Backwards ? start : end);
            EXPECT_EQ(text.Anchor(), c.Options.Backwards ? end : start);
        }
        const int caret = text.Caret();
        const int anchor = text.Anchor();
        EXPECT_FALSE(finder.FindNext(c.What, c.Options)) << "found more than expected";
        EXPECT_EQ(text.Caret(), caret);
        EXPECT_EQ(text.Anchor(), anchor);
    }
}

// The search starts at the caret, so turning round first meets the occurrence
// just selected, whose end (or start) the caret marks.
TEST(FinderFind, TurningRoundSelectsTheCurrentOccurrenceFirst) {
    TFakeText text("|ab ab ab");
    TFinder finder(text);
    ASSERT_TRUE(finder.FindNext("ab", kDown));
    ASSERT_TRUE(finder.FindNext("ab", kDown));
    ASSERT_EQ(text.Caret(), 5);

    ASSERT_TRUE(finder.FindNext("ab", kUp));
    EXPECT_EQ(text.Caret(), 3);
    EXPECT_EQ(text.Anchor(), 5);
    ASSERT_TRUE(finder.FindNext("ab", kUp));
    EXPECT_EQ(text.Caret(), 0);

    ASSERT_TRUE(finder.FindNext("ab", kDown));
    EXPECT_EQ(text.Anchor(), 0);
    EXPECT_EQ(text.Caret(), 2);
}

TEST(FinderFind, EmptyFindTextFindsNothingAndLeavesTheSelection) {
    for (const TSearchOptions& options : {kDown, kUp}) {
        TFakeText text("ab |ab");
        TFinder finder(text);
        EXPECT_FALSE(finder.FindNext(QString(), options));
        EXPECT_EQ(text.Caret(), 3);
        EXPECT_EQ(text.Anchor(), 3);
    }
}

// ---- Replace ----------------------------------------------------------------

struct TReplaceCase {
    const char* Name;
    QString Text; // "|" marks the caret, before and after
    QString What;
    QString With;
    TSearchOptions Options;
    bool All;
    QString Expected;
    int Count;
};

TEST(FinderReplace, ReplacesForwardFromTheCaret) {
    const std::vector<TReplaceCase> cases = {
        {"the first one at the caret", "ab |ab ab", "ab", "xy", kDown, false, "ab xy| ab", 1},
        {"one starting before the caret is skipped", "a|b ab", "ab", "xy", kDown, false, "ab xy|",
         1},
        {"none after the caret", "ab ab|", "ab", "xy", kDown, false, "ab ab|", 0},
        {"the backwards option is ignored", "ab ab| ab", "ab", "xy", kUp, false, "ab ab xy|", 1},
        {"all from the caret to the end", "ab |ab ab", "ab", "xy", kDown, true, "ab xy xy|", 2},
        {"all from the start", "|ab ab ab", "ab", "xy", kDown, true, "xy xy xy|", 3},
        {"all with none after the caret", "ab ab|", "ab", "xy", kDown, true, "ab ab|", 0},
        {"all, the backwards option is ignored", "ab |ab ab", "ab", "x", kUp, true, "ab x x|", 2},
        {"all, case ignored", "|Äb äB ÄB", "äb", "x", kDown, true, "x x x|", 3},
        {"all, case matched", "|Äb äb ÄB", "äb", "x", kDownMatchCase, true, "Äb x| ÄB", 1},
        {"all, whole words", "|ab abc _ab ab; 1ab ab", "ab", "x", kDownWholeWord, true,
         "x abc _ab x; 1ab x|", 3},
        {"all, whole words judged on the text as it was", "|--", "-", "y", kDownWholeWord, true,
         "yy|", 2},
        {"all, overlapping occurrences", "|aaaaa", "aa", "b", kDown, true, "bb|a", 2},
        {"all, the replacement holds the pattern", "|a a", "a", "aa", kDown, true, "aa aa|", 2},
        {"all, an empty replacement deletes", "|x-y-z", "-", "", kDown, true, "xy|z", 2},
        {"all, multi-line", "|lade 1\r\nlade 2\r\n", "lade", "LADE", kDown, true,
         "LADE 1\r\nLADE| 2\r\n", 2},
        {"empty find text", "|ab", "", "x", kDown, false, "|ab", 0},
        {"empty find text, all", "|ab", "", "x", kDown, true, "|ab", 0},
    };
    for (const TReplaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeText text(c.Text);
        TFinder finder(text);
        EXPECT_EQ(finder.Replace(c.What, c.With, c.Options, c.All), c.Count);
        EXPECT_EQ(text.Marked(), c.Expected);
    }
}

// find-next leaves the caret behind the occurrence it selected, and replace
// starts at the caret: the selected occurrence stays, the next one changes.
TEST(FinderReplace, AfterFindNextTheFollowingOccurrenceIsReplaced) {
    TFakeText text("|ab ab ab");
    TFinder finder(text);
    ASSERT_TRUE(finder.FindNext("ab", kDown));
    EXPECT_EQ(finder.Replace("ab", "xy", kDown, false), 1);
    EXPECT_EQ(text.Marked(), "ab xy| ab");
    EXPECT_EQ(finder.Replace("ab", "xy", kDown, false), 1);
    EXPECT_EQ(text.Marked(), "ab xy xy|");
    EXPECT_EQ(finder.Replace("ab", "xy", kDown, false), 0);
}

// After an upward find the caret stands at the start of the selection, so the
// selected occurrence itself is the first at or after it.
TEST(FinderReplace, AfterFindingUpwardsTheSelectedOccurrenceIsReplaced) {
    TFakeText text("ab ab ab|");
    TFinder finder(text);
    ASSERT_TRUE(finder.FindNext("ab", kUp));
    EXPECT_EQ(finder.Replace("ab", "xy", kDown, false), 1);
    EXPECT_EQ(text.Marked(), "ab ab xy|");
}

} // namespace
} // namespace quarnel
