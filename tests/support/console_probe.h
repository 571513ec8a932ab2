#pragma once
// The console's input state, which only its own keys change: tests read it to
// know whether a prompt still waits for them.

#include "console/console.h"

namespace quarnel::test {

struct TConsoleProbe {
    // A read waits, and Enter has not ended it yet.
    static bool AwaitsEnter(const TConsole& console) {
        return console.ReadPending() && !console.InputDone;
    }
    // Enter ended the last read.
    static bool EnterPressed(const TConsole& console) { return console.InputDone; }
};

} // namespace quarnel::test
