#pragma once
// What every fuzz target shares: the input as text lines, and a check that
// stops the fuzzer with a readable reason when a property does not hold.

#include "line_text.h"
#include "syntax.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace quarnel::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline TTextLineList LinesOf(std::string_view bytes) {
    TTextLineList lines;
    SplitLines(bytes, lines);
    return lines;
}

inline TSyntax DefaultSyntax() {
    TSyntax syntax;
    syntax.LoadDefaults();
    return syntax;
}

// A broken property is a finding like a crash: libFuzzer keeps the input.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace quarnel::fuzz
