// The syntax test: a second test of the same lines (now with the mnemonics
// the first one lowered) gives the same verdict and the same messages, the
// editor's lines stay untouched, and a tighter bound on the messages only
// cuts the list and counts the rest.

#include "fuzz_support.h"
#include "quarnel_checker.h"

#include <algorithm>
#include <string>

using namespace quarnel;

namespace {

// Enough for every kind of message, few enough that a flood of equal
// labels costs nothing.
constexpr std::uint64_t kLimit = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    // The first byte picks the letter-case rule, as a teacher's file would.
    TSyntax syntax = fuzz::DefaultSyntax();
    syntax.CaseSensitive = size > 0 && (data[0] & 1) != 0;
    const TTextLineList lines = fuzz::LinesOf(bytes);
    const TTextLineList original = lines;

    TTextLineList first, second, tighter;
    const bool passed = RunSyntaxTest(lines, syntax, first, kLimit);
    fuzz::Require(lines == original, "the test works on its own copy");
    fuzz::Require(RunSyntaxTest(lines, syntax, second, kLimit) == passed, "same verdict");
    fuzz::Require(second == first, "same messages");

    // With half the bound the list is cut there and ends in a line that
    // counts the rest; the verdict stays.
    const std::uint64_t half = kLimit / 2;
    fuzz::Require(RunSyntaxTest(lines, syntax, tighter, half) == passed,
                  "the bound does not change the verdict");
    const std::uint64_t findings = static_cast<std::uint64_t>(first.Count() - (passed ? 1 : 0));
    if (findings <= kLimit) { // the first list was not cut: all is known
        TTextLineList expected;
        for (std::uint64_t i = 0; i < std::min(findings, half); ++i) {
            expected.Add(first[static_cast<std::int32_t>(i)]);
        }
        if (findings > half) {
            expected.Add(OmittedLinesMessage(findings - half));
        }
        if (passed) {
            expected.Add(kSyntaxTestPassed);
        }
        fuzz::Require(tighter == expected, "a bound only cuts the list and counts the rest");
    } else {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(half); ++i) {
            fuzz::Require(tighter[i] == first[i], "a bound only cuts the list");
        }
    }
    return 0;
}
