#include "syntax_loader.h"

#include "file_io.h"

namespace quarnel {

std::optional<std::string> StackSizeProblem(std::int32_t count) {
    if (count < 0) {
        return "Die Stack-Gr\xF6\xDF"
               "e " +
               std::to_string(count) + " ist ung\xFCltig: Sie darf nicht negativ sein.";
    }
    if (count > kStackSizeLimit) {
        return "Die Stack-Gr\xF6\xDF"
               "e " +
               std::to_string(count) +
               " ist zu gro\xDF: erlaubt sind h\xF6"
               "chstens " +
               std::to_string(kStackSizeLimit) + " Zellen.";
    }
    return std::nullopt;
}

void LoadSyntaxFile(TSyntax& syntax, const std::string& file) {
    syntax.LoadDefaults();
    if (!file.empty()) {
        syntax.LoadFromFile(file);
    }
    if (auto problem = StackSizeProblem(syntax.StackSize)) {
        throw TSyntaxValueError(*problem);
    }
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
