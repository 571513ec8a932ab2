#pragma once
// The mnemonic set an exercise brings: a Syntax.ini beside its test file,
// or one written into the test file. The runner and the window take it the
// same way, so a set that one refuses the other refuses too.

#include "exercise_file.h"

#include <optional>
#include <string>

namespace quarnel {

class TSyntax;

// Puts the exercise's set into syntax and returns the file it came from
// (the test file itself for a written-in set); nothing, and syntax as it
// was, when the exercise brings none. testFile is the test file's path as
// the system spells it. Throws TFileError when the named file cannot be
// read, TSyntaxValueError when a value cannot be used (for a written-in set
// the message names the test file and the section's line).
std::optional<std::string> LoadExerciseSyntax(TSyntax& syntax, const std::string& testFile,
                                              const TTestFile& tests);

} // namespace quarnel
