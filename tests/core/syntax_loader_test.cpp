// The one loader of the instruction set: which file, and what it refuses.

#include "file_io.h"
#include "syntax_loader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quarnel {
namespace {

using test::TempDir;

// LoadSyntaxFile accepts stack sizes from 0 to 1048576 and throws TSyntaxValueError above or below
// that range. The throw comes after reading, so the other settings and even the refused number
// stay in the syntax.
TEST(SyntaxLoader, AStackSizeOutOfRangeIsRefusedAndTheRestOfTheFileKept) {
    TempDir dir;
    struct Case {
        const char* stackSize;
        const char* problem; // nothing when accepted
    };
    const Case cases[] = {
        {"0", nullptr},
        {"1048576", nullptr},
        {"1048577", "Die Stack-Gr\xF6\xDF"
                    "e 1048577 ist zu gro\xDF: erlaubt sind h\xF6"
                    "chstens 1048576 Zellen."},
        {"2147483647", "Die Stack-Gr\xF6\xDF"
                       "e 2147483647 ist zu gro\xDF: erlaubt sind h\xF6"
                       "chstens 1048576 Zellen."},
        {"-4", "Die Stack-Gr\xF6\xDF"
               "e -4 ist ung\xFCltig: Sie darf nicht negativ sein."},
    };
    for (const Case& c : cases) {
        const std::string file =
            dir.Write("Syntax.ini", std::string("[GeneralSettings]\nStackSize=") + c.stackSize +
                                        "\n[BasicOperators]\nReadInt=lies\n");
        TSyntax syntax;
        try {
            LoadSyntaxFile(syntax, file);
            // Reached only when nothing was thrown, which is right only for an accepted size.
            EXPECT_EQ(c.problem, nullptr) << c.stackSize;
        } catch (const TSyntaxValueError& e) {
            // For a size that should be accepted, the "(accepted)" text makes an unexpected throw
            // fail with a readable message.
            EXPECT_STREQ(e.what(), c.problem ? c.problem : "(accepted)");
        }
        EXPECT_EQ(syntax.ReadInt, "lies") << c.stackSize;
        EXPECT_EQ(std::to_string(syntax.StackSize), c.stackSize);
    }
}

// A file named explicitly must exist. Unlike TSyntax::LoadFromFile, LoadSyntaxFile puts the
// defaults in place before a read that fails, so "alt" becomes "read". LoadSyntax returns the path
// it used, and with no name and no places it returns "" and leaves the defaults.
TEST(SyntaxLoader, ANamedFileMustExistAndAnUnreadableOneLeavesTheDefaults) {
    TempDir dir;
    const TSyntaxSearchPlaces nowhere{"", "", ""};
    TSyntax syntax;
    EXPECT_THROW(LoadSyntax(syntax, dir.File("vertippt.ini"), nowhere), TFileError);

    std::filesystem::create_directory(dir.File("ordner.ini"));
    syntax.ReadInt = "alt";
    EXPECT_THROW(LoadSyntaxFile(syntax, dir.File("ordner.ini")), TFileError);
    EXPECT_EQ(syntax.ReadInt, "read");

    const std::string named = dir.Write("s.ini", "[BasicOperators]\nReadInt=lies\n");
    EXPECT_EQ(LoadSyntax(syntax, named, nowhere), named);
    EXPECT_EQ(syntax.ReadInt, "lies");
    EXPECT_EQ(LoadSyntax(syntax, std::nullopt, nowhere), "");
    EXPECT_EQ(syntax.ReadInt, "read");
    EXPECT_EQ(syntax.StackSize, 32);
}

} // namespace
} // namespace quarnel
