#pragma once
// From a checker message to its line: "[Zeile: N]" names the line.

#include <QString>

namespace quarnel {

class TCodeEditor;

// Moves the caret to the start of the line the message names (the last line
// when the number is missing or unreadable; nothing happens for a message
// without a line), centres it when it was off screen and marks it red until
// the caret's status next changes. False when the message names no line.
bool JumpToMessageLine(TCodeEditor& editor, const QString& message);

} // namespace quarnel
