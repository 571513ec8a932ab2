/*
 * Gives a German refusal in Windows-1252 bytes for a stack size outside 0 to kMaxStackSize
 * inclusive, and nothing for any size inside those bounds.
 */
#include "stack_size.h"

namespace quarnel {

std::optional<std::string> StackSizeProblem(std::int32_t count) {
    if (count < 0) {
        // The literal is split after a hex escape, since a following hex letter such as e would
        // otherwise join the escape.
        return "Die Stack-Gr\xF6\xDF"
               "e " +
               std::to_string(count) + " ist ung\xFCltig: Sie darf nicht negativ sein.";
    }
    if (count > kMaxStackSize) {
        return "Die Stack-Gr\xF6\xDF"
               "e " +
               std::to_string(count) +
               " ist zu gro\xDF: erlaubt sind h\xF6"
               "chstens " +
               std::to_string(kMaxStackSize) + " Zellen.";
    }
    return std::nullopt;
}

} // namespace quarnel
