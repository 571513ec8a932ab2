#pragma once
// A syntax holding the built-in settings, as a missing Syntax.ini gives.

#include "syntax.h"

namespace quarnel::test {

inline TSyntax DefaultSyntax() {
    TSyntax syntax;
    syntax.LoadDefaults();
    return syntax;
}

} // namespace quarnel::test
