#pragma once
// The 18 command kinds and one parsed command.

#include <cstdint>
#include <string>

namespace quarnel {

enum TCommandKind : std::uint8_t {
    ckReadInt = 0,
    ckWriteInt,
    ckLoad,
    ckStore,
    ckAdd,
    ckSubstract,
    ckMultiply,
    ckDevide,
    ckJmp,
    ckJz,
    ckJns,
    ckPrint,
    ckData,
    ckPush,
    ckPop,
    ckGoSub,
    ckRet,
    ckEnd,
};

inline constexpr int kCommandKindCount = 18;

struct TCommand {
    TCommand(TCommandKind kind, std::int32_t value) : Kind(kind), Value(value) {}
    TCommand(TCommandKind kind, std::string text) : Kind(kind), Text(std::move(text)) {}

    TCommandKind Kind;
    std::int32_t Value = 0;
    std::string Text; // the argument of a print command only
    bool operator==(const TCommand&) const = default;
};

} // namespace quarnel
