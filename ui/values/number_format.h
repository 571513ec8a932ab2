#pragma once
// How numbers are written in the value list: decimal, as the number syntax
// writes hexadecimal, or both.

#include <QString>

#include <cstdint>

namespace quarnel {

// How the value list writes numbers; flags stay "True" and "False".
enum class TNumberFormat {
    Decimal,     // -1
    Hexadecimal, // $FFFFFFFF, 32-bit two's complement as the number syntax reads it
    Both,        // a third column "Hex" beside the decimal one
};

QString FormatNumber(std::int64_t value, TNumberFormat format);

} // namespace quarnel
