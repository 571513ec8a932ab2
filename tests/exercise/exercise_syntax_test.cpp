#include "exercise_syntax.h"

#include "file_io.h"
#include "instruction_set.h"
#include "syntax.h"
#include "syntax_loader.h"
#include "temp_dir.h"
#include "text1252.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarnel {
namespace {

using test::TempDir;

// The set in effect before: "nimm" for loading, so that any change shows.
TSyntax Before() {
    TSyntax syntax;
    syntax.LoadDefaults();
    syntax.Load = "nimm";
    return syntax;
}

// Where the exercise's set comes from and what it gives: a file beside the
// test file in another folder than the caller's, or the text written in.
TEST(ExerciseSet, ComesFromTheFileBesideTheTestFileOrFromTheTestFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path / "aufgabe");
    dir.Write("aufgabe/hole.ini", "[BasicOperators]\nLoad=hole\n");
    const std::string testFile = dir.File("aufgabe/t.test");
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> source;
        std::string load;
    };
    const Case cases[] = {
        {"keiner", "[Fall: a]\nAkku: 0\n", std::nullopt, "nimm"},
        {"Datei daneben", "Syntax: hole.ini\n[Fall: a]\nAkku: 0\n", dir.File("aufgabe/hole.ini"),
         "hole"},
        {"eingebettet", "[Syntax]\n[BasicOperators]\nLoad=hole\n[Fall: a]\nAkku: 0\n", testFile,
         "hole"},
        // An empty set is the built-in one, whatever the window's own.
        {"leer eingebettet", "[Syntax]\n[Fall: a]\nAkku: 0\n", testFile, "lade"},
    };
    for (const Case& c : cases) {
        TSyntax syntax = Before();
        const TTestFile tests = ParseTestFile(c.bytes, "t.test");
        EXPECT_EQ(LoadExerciseSyntax(syntax, testFile, tests), c.source) << c.what;
        EXPECT_EQ(syntax.Load, c.load) << c.what;
    }
}

// A set that cannot be used changes nothing and says why; a written-in one
// names the test file and the line of its section.
TEST(ExerciseSet, AnUnusableSetChangesNothingAndSaysWhy) {
    TempDir dir;
    dir.Write("gross.ini", "[GeneralSettings]\nStackSize=2000000\n[BasicOperators]\nLoad=hole\n");
    const std::string testFile = dir.File("t.test");
    struct Case {
        const char* bytes;
        std::string message;
    };
    const Case cases[] = {
        {"Syntax: fehlt.ini\n[Fall: a]\nAkku: 0\n",
         "Die Datei \u201E" + dir.File("fehlt.ini") + "\u201C kann nicht gelesen werden"},
        {"Syntax: gross.ini\n[Fall: a]\nAkku: 0\n", "Die Stack-Gr\u00F6\u00DFe 2000000 ist zu gro"},
        {"[Aufgabe]\nText\n[Syntax]\n[GeneralSettings]\nStackSize=-3\n[BasicOperators]\n"
         "Load=hole\n[Fall: a]\nAkku: 0\n",
         "Testdatei \u201E" + testFile +
             "\u201C, Abschnitt [Syntax] in Zeile 3: Die Stack-Gr\u00F6\u00DF"
             "e -3 ist ung\u00FCltig"},
    };
    for (const Case& c : cases) {
        TSyntax syntax = Before();
        std::string message = "(kein Fehler)";
        try {
            LoadExerciseSyntax(syntax, testFile, ParseTestFile(c.bytes, "t.test"));
        } catch (const TFileError& e) {
            message = Cp1252ToUtf8(e.Before()) + e.Path() + Cp1252ToUtf8(e.After());
        } catch (const TSyntaxValueError& e) {
            message = Cp1252ToUtf8(e.what());
        }
        EXPECT_TRUE(message.starts_with(c.message)) << message;
        EXPECT_EQ(syntax.Load, "nimm") << c.bytes;
        EXPECT_EQ(syntax.StackSize, kDefaultStackSize) << c.bytes;
    }
}

} // namespace
} // namespace quarnel
