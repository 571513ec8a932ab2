/*
 * Pins down ParseNumber, which turns number text into an optional 32-bit integer. It lists the
 * decimal and hexadecimal forms that must be accepted with their values, and the inputs that must
 * give no value. One parameterized test compares the result for each case, with the three
 * instantiations grouping decimal, hexadecimal and refused text. A separate test covers a NUL
 * inside the view.
 */
#include "number_syntax.h"

#include <gtest/gtest.h>

#include <optional>

namespace quarnel {
namespace {

// value is empty where the text must be refused.
struct NumberCase {
    const char* text;
    std::optional<std::int32_t> value;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class NumberSyntax : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberSyntax, ParsesExactlyAsSpecified) {
    EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;

// Leading zeros never count toward the range, only the value does: 28 digits ending in 2147483647
// still give kMax, while 2147483648 is one too many. Leading spaces are allowed, but a tab or a
// trailing space is refused.
INSTANTIATE_TEST_SUITE_P(
    Decimal, NumberSyntax,
    testing::Values(NumberCase{"0", 0}, NumberCase{"7", 7}, NumberCase{"+7", 7},
                    NumberCase{"-7", -7}, NumberCase{"-0", 0}, NumberCase{"+0", 0},
                    NumberCase{"007", 7}, NumberCase{"0000000000000000002147483647", kMax},
                    NumberCase{"2147483647", kMax}, NumberCase{"2147483648", std::nullopt},
                    NumberCase{"-2147483648", kMin}, NumberCase{"-2147483649", std::nullopt},
                    NumberCase{"99999999999999999999", std::nullopt}, NumberCase{"   12", 12},
                    NumberCase{"  -12", -12}));

// A hexadecimal number may use up to 32 bits, read as their two's complement value, and the sign
// is applied afterwards. So $FFFFFFFF is -1, -$FFFFFFFF is 1, and -$80000000 wraps back to kMin.
// Only a value above 32 bits, like $100000000, is refused; leading zeros do not count.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, NumberSyntax,
    testing::Values(NumberCase{"$10", 16}, NumberCase{"x10", 16}, NumberCase{"X10", 16},
                    NumberCase{"0x10", 16}, NumberCase{"0X10", 16}, NumberCase{"$aBcD", 0xABCD},
                    NumberCase{"$7FFFFFFF", kMax}, NumberCase{"$FFFFFFFF", -1},
                    NumberCase{"$80000000", kMin}, NumberCase{"-$FFFFFFFF", 1},
                    NumberCase{"-$80000000", kMin}, NumberCase{"-$1", -1}, NumberCase{"+$1", 1},
                    NumberCase{"$000000000000FFFFFFFF", -1}, NumberCase{"$100000000", std::nullopt},
                    NumberCase{"$0", 0}, NumberCase{"0x0", 0}, NumberCase{"  x1f", 31}));

// Also refused are a sign after the prefix ($-1), a prefix after a digit, two signs, a space after
// the sign, and any fraction, exponent or binary form.
INSTANTIATE_TEST_SUITE_P(
    Refused, NumberSyntax,
    testing::Values(NumberCase{"", std::nullopt}, NumberCase{" ", std::nullopt},
                    NumberCase{"+", std::nullopt}, NumberCase{"-", std::nullopt},
                    NumberCase{"$", std::nullopt}, NumberCase{"x", std::nullopt},
                    NumberCase{"0x", std::nullopt}, NumberCase{"7a", std::nullopt},
                    NumberCase{"7 ", std::nullopt}, NumberCase{"12 34", std::nullopt},
                    NumberCase{"\t7", std::nullopt}, NumberCase{"- 7", std::nullopt},
                    NumberCase{"+-7", std::nullopt}, NumberCase{"--7", std::nullopt},
                    NumberCase{"$g", std::nullopt}, NumberCase{"$-1", std::nullopt},
                    NumberCase{"0$1", std::nullopt}, NumberCase{"1.0", std::nullopt},
                    NumberCase{"1e3", std::nullopt}, NumberCase{"0b1", std::nullopt},
                    NumberCase{"0xx1", std::nullopt}, NumberCase{"true", std::nullopt},
                    NumberCase{"\xB2", std::nullopt}));

// The view's explicit length keeps the NUL inside it, so the parser must look at all three bytes
// rather than stop after the two digits.
TEST(NumberSyntaxBytes, RefusesAnEmbeddedNul) {
    EXPECT_EQ(ParseNumber(std::string_view("12\0", 3)), std::nullopt);
}

} // namespace
} // namespace quarnel
