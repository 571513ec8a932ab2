// Trace lines are written without bounds checks once their room is made, so
// the numbers at their limits and mnemonics around the inline buffer's size
// must come out whole.

#include "quarnel_interpreter.h"
#include "syntax.h"
#include "trace_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace quarnel {
namespace {

TEST(TraceLine, NumbersAsToString) {
    for (const std::int32_t value :
         {0,        1,        9,         10,          11,          99,         100,     101,
          999,      1000,     65535,     99999,       100000,      999999,     1000000, 9999999,
          10000000, 99999999, 100000000, 999999999,   1000000000,  2147483647, -1,      -9,
          -10,      -99,      -100,      -1000000000, -2147483647, INT32_MIN}) {
        char text[kIntChars];
        const std::size_t length = static_cast<std::size_t>(WriteInt(text, value) - text);
        EXPECT_EQ(std::string(text, length), std::to_string(value));
    }
}

struct Lines : TLineSink {
    void Add(std::string_view text) override { Written.emplace_back(text); }
    std::vector<std::string> Written;
};

// A mnemonic of 116 characters still fits the inline buffer beside three
// numbers of eleven characters; one more takes the heap.
TEST(TraceLine, LongMnemonicsComeOutWhole) {
    for (const std::size_t length : {4u, 100u, 116u, 117u, 130u, 300u}) {
        TSyntax syntax;
        syntax.LoadDefaults();
        const std::string data(length, 'd'), writ(length, 'w'), push(length, 'p');
        syntax.Mnemonic(ckData) = data;
        syntax.Mnemonic(ckWriteInt) = writ;
        syntax.Mnemonic(ckPush) = push;
        syntax.Mnemonic(ckJmp) = std::string(length, 'j');
        TQuarnelInterpreter machine(nullptr, syntax);
        std::vector<std::string> program = {
            data + " -2147483647",          "stor 30", push, "", writ + " 31",
            std::string(length, 'j') + " 6"};
        TTextLineList lines;
        for (const std::string& line : program) {
            lines.Add(line);
        }
        machine.SetSource(lines);
        Lines out;
        machine.Execute(out);
        const std::string ac = "\t<AC> = -2147483647";
        EXPECT_EQ(out.Written,
                  (std::vector<std::string>{"0: " + data + " -2147483647" + ac, "1: stor 30",
                                            "2: " + push + ac,
                                            "4: " + writ + " 31\t<Stack[31]> = -2147483647",
                                            "5: " + std::string(length, 'j') + " 6"}))
            << "mnemonics of " << length;
    }
}

} // namespace
} // namespace quarnel
