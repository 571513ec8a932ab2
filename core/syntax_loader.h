#pragma once
// The one way the workbench and every command of the runner take their
// instruction set: which file, its reading, and the check of what the
// machine cannot work with, so that all of them accept and refuse alike.

#include "stack_size.h"
#include "syntax.h"
#include "syntax_file_location.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarnel {

// A value in a syntax file that the machine cannot work with. The text is
// the German reason (Windows-1252).
class TSyntaxValueError : public std::range_error {
public:
    using std::range_error::range_error;
};

// Reads `file` into syntax, or sets the built-in defaults when file is empty,
// then checks the values. Throws TFileError when the file cannot be read
// (syntax then holds the defaults) and TSyntaxValueError when a value cannot
// be used (syntax then holds what the file says).
void LoadSyntaxFile(TSyntax& syntax, const std::string& file);

// The same for the text of a syntax file that is no file of its own (one
// written into an exercise); throws TSyntaxValueError.
void LoadSyntaxText(TSyntax& syntax, std::string_view text);

// The runner's choice: the file named on the command line, which must exist
// (a mistyped name would otherwise grade with the built-in mnemonics without
// a word), or else the first file of the lookup order. Loads it as
// LoadSyntaxFile does and returns the file read, empty for the defaults.
std::string LoadSyntax(TSyntax& syntax, const std::optional<std::string>& namedFile,
                       const TSyntaxSearchPlaces& places);

} // namespace quarnel
