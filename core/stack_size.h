#pragma once
// How many cells a machine's stack may have: one rule for the syntax file's
// reader and for the stack itself, so that what one accepts the other makes.

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel {

// More cells than this are refused: the window shows one row per cell.
inline constexpr std::int32_t kMaxStackSize = 1048576;

// Why a stack of `count` cells cannot be made (German, Windows-1252), or
// nothing when it can.
std::optional<std::string> StackSizeProblem(std::int32_t count);

} // namespace quarnel
