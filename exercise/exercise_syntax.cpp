#include "exercise_syntax.h"

#include "file_io.h"
#include "syntax.h"
#include "syntax_loader.h"
#include "text1252.h"

namespace quarnel {

namespace {

// Beside the test file, whatever folder the caller works in; a name that is
// a whole path stays one.
std::string BesideTestFile(const std::string& testFile, const std::string& name) {
    const std::size_t slash = testFile.rfind('/');
    if (name.starts_with('/') || slash == std::string::npos) {
        return name;
    }
    return testFile.substr(0, slash + 1) + name;
}

} // namespace

std::optional<std::string> LoadExerciseSyntax(TSyntax& syntax, const std::string& testFile,
                                              const TTestFile& tests) {
    if (!tests.EmbeddedSyntax && tests.SyntaxFile.empty()) {
        return std::nullopt;
    }
    // Nothing changes unless the whole set can be used.
    TSyntax loaded;
    std::string source = testFile;
    if (tests.EmbeddedSyntax) {
        try {
            LoadSyntaxText(loaded, *tests.EmbeddedSyntax);
        } catch (const TSyntaxValueError& e) {
            throw TSyntaxValueError("Testdatei \x84" + Utf8ToCp1252(testFile).value_or(testFile) +
                                    "\x93, Abschnitt [Syntax] in Zeile " +
                                    std::to_string(tests.EmbeddedSyntaxLine) + ": " + e.what());
        }
    } else {
        source = BesideTestFile(testFile, Cp1252ToUtf8(tests.SyntaxFile));
        // A missing file would give the built-in set without a word.
        RequireExistingFile(source);
        LoadSyntaxFile(loaded, source);
    }
    syntax = loaded;
    return source;
}

} // namespace quarnel
