/*
 * Every load ends in CheckValues, which throws TSyntaxValueError with StackSizeProblem's text. A
 * file, raw bytes and a looked-up path therefore all refuse the same stack sizes.
 */
#include "syntax_loader.h"

#include "file_io.h"

namespace quarnel {

namespace {

void CheckValues(const TSyntax& syntax) {
    if (auto problem = StackSizeProblem(syntax.StackSize)) {
        throw TSyntaxValueError(*problem);
    }
}

} // namespace

void LoadSyntaxFile(TSyntax& syntax, const std::string& file) {
    syntax.LoadDefaults();
    if (!file.empty()) {
        syntax.LoadFromFile(file);
    }
    CheckValues(syntax);
}

void LoadSyntaxText(TSyntax& syntax, std::string_view text) {
    // No defaults are set first, because LoadFrom assigns every field itself, either from the
    // bytes or from its default.
    syntax.LoadFromBytes(text);
    CheckValues(syntax);
}

std::string LoadSyntax(TSyntax& syntax, const std::optional<std::string>& namedFile,
                       const TSyntaxSearchPlaces& places) {
    if (namedFile) {
        RequireExistingFile(*namedFile);
    }
    const std::string file = namedFile ? *namedFile : FindSyntaxFile(places);
    LoadSyntaxFile(syntax, file);
    return file;
}

} // namespace quarnel
