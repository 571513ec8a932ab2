// The contrast of every colour pair the window draws, computed for each
// colour scheme.

#include "access/colour_contrast.h"
#include "common/colour_scheme.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ColourContrast, RatioFollowsTheWcagFormula) {
    struct Case {
        QColor A, B;
        double Expected;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0}, // the order does not matter
        {QColor(40, 90, 200), QColor(40, 90, 200), 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48}, // the classic just-too-light grey
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(255, 0, 0), Qt::black, 5.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.A, c.B), c.Expected, 0.01) << c.A.name().toStdString();
    }
}

// Every pair of a scheme at the contrast it needs; prints the pairs that
// fall short, so a failure names what to change.
std::string ShortPairs(const QPalette& palette) {
    std::string shortOnes;
    for (const TColourPair& pair : DrawnPairs(ColoursFor(palette), palette)) {
        const double ratio = ContrastRatio(pair.Front, pair.Ground);
        if (ratio < pair.Needed) {
            shortOnes += std::string(pair.What) + " " + pair.Front.name().toStdString() + " auf " +
                         pair.Ground.name().toStdString() + ": " + std::to_string(ratio) + "\n";
        }
    }
    return shortOnes;
}

TEST(ColourContrast, HighContrastMeetsAaForEveryPairTheWindowDraws) {
    const QPalette palette = ContrastPalette();
    ASSERT_TRUE(IsHighContrast(palette));
    EXPECT_EQ(ShortPairs(palette), "");
}

TEST(ColourContrast, OnlyTheHighContrastPaletteGetsItsColours) {
    EXPECT_FALSE(IsHighContrast(LightPalette()));
    EXPECT_FALSE(IsHighContrast(DarkPalette()));
    EXPECT_NE(ColoursFor(DarkPalette()).Comment, ColoursFor(ContrastPalette()).Comment);
}

// Hell and Dunkel keep their designed colours; what they promise is that
// the text and the coloured words are readable on the paper, and Dunkel's
// comment says more than that.
TEST(ColourContrast, LightAndDarkKeepTheirWordsReadableOnThePaper) {
    for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
        for (const TColourPair& pair : DrawnPairs(ColoursFor(palette), palette)) {
            if (pair.Ground == ColoursFor(palette).Paper && pair.Needed == kTextContrast) {
                EXPECT_GE(ContrastRatio(pair.Front, pair.Ground), kTextContrast)
                    << pair.What << (IsDark(palette) ? " (Dunkel)" : " (Hell)");
            }
        }
    }
}

} // namespace
} // namespace quarnel
