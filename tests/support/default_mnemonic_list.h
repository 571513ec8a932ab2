/*
 * Holds the expected command reference for the built-in syntax as one list of 44 lines, which
 * tests compare line by line against what the Info dialog shows. The list runs from a title, an
 * underline and the comment note through the standard commands to the additional ones, each under
 * a bracketed header. Every command row but the last is followed by an empty line, so dropping one
 * command's row shifts all later indices by one.
 */
#pragma once
// The command reference for the built-in syntax, line by line (UTF-8): what
// the Info dialog and `quarnel32-cli mnemonics` show.

#include <string>
#include <vector>

namespace quarnel::test {

// The vector is a function-local static built on the first call and shared by every later call, so
// the returned reference stays valid for the whole test run.
inline const std::vector<std::string>& DefaultMnemonicListUtf8() {
    // The text is stored as UTF-8 bytes, so umlauts and ß are multi-byte sequences here; callers
    // turn each line into a QString with fromStdString, which reads UTF-8.
    static const std::vector<std::string> lines = {
        "Mnemonics",
        "---------",
        "",
        "(Kommentare beginnen mit einem Semikolon.)",
        "",
        "[Standard-Befehle:]",
        "read N --> Zahl von Console lesen und in Stack an Position N schreiben.",
        "",
        "writ N --> Inhalt des Stack an Position N auf Console ausgeben.",
        "",
        "lade N --> Inhalt des Stack an Position Nin Akku laden",
        "",
        "stor N --> Inhalt des Akku in Stack an Position N schreiben",
        "",
        "add+ N --> Inhalt des Stacks an Position N zu Akku hinzuaddieren.",
        "",
        "sub- N --> Inhalt des Stacks an Position N von Akku subtrahieren.",
        "",
        "mul* N --> Inhalt des Stacks an Position N mit Akku multiplizieren.",
        "",
        "div/ N --> Akku durch Inhalt des Stacks an Position N dividieren.",
        "",
        ":Label --> Label definieren.",
        "",
        "goto :Label --> zu Label springen.",
        "",
        "go.0 :Label --> zu Label springen, wenn das Zero-Flag gesetzt ist.",
        "",
        "go.p :Label --> zu Label springen, wenn das Sign-Flag nicht gesetzt ist.",
        "",
        "end. --> Ende des Programms.",
        "",
        "[Zusätzliche Befehle:]",
        "push --> Inhalt des Akku auf Stack pushen",
        "",
        "pop --> Oberstes Element aus dem Stack entnehmen und in Akku laden.",
        "",
        "gosub Label --> EIP(InstructionPointer) auf Stack pushen und zu Label springen.",
        "",
        "ret --> an vorher auf Stack gepushte Position zurückspringen.",
        "",
        "data N --> N in akku laden.",
        "",
        "print Text --> Text auf Console ausgeben.",
    };
    return lines;
}

} // namespace quarnel::test
