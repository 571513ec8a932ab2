// The number syntax: whatever it accepts it must accept again when the value
// is written back in decimal or in hex, with the same value; blanks in front
// are skipped, and nothing may follow the last digit.

#include "fuzz_support.h"
#include "number_syntax.h"

#include <cstdio>
#include <string>

using namespace quarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Bytes(data, size));
    const auto value = ParseNumber(text);
    if (!text.empty()) {
        fuzz::Require(ParseNumber("  " + text) == value, "leading blanks are skipped");
    }
    if (!value) {
        return 0;
    }
    fuzz::Require(!ParseNumber(text + " "), "nothing may follow the last digit");
    fuzz::Require(ParseNumber(std::to_string(*value)) == value, "decimal round trip");
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(*value));
    fuzz::Require(ParseNumber(hex) == value, "hex round trip");
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(*value));
    fuzz::Require(ParseNumber(hex) == value, "hex with leading zeros");
    return 0;
}
