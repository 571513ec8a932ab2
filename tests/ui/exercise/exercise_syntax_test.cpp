// An exercise that names its own mnemonic set: the window works with it
// while the exercise's program is open, and with its own set again after.

#include "../window/workbench_fixture.h"

#include "exercise/test_control.h"
#include "exercise/test_page.h"
#include "instruction_set.h"

#include <QSettings>
#include <QTableWidget>

namespace quarnel {
namespace {

// The window starts with "nimm" for loading; the exercise's set says "hole".
constexpr const char* kOwnSet = "[BasicOperators]\nLoad=nimm\n";
constexpr const char* kExerciseSet = "[BasicOperators]\nLoad=hole\n";
constexpr const char* kExercise = "Syntax: hole.ini\n[Aufgabe]\nLaden Sie 7.\n"
                                  "[Fall: sieben]\nAusgabe: fertig\nAkku: 7\n";
constexpr const char* kHoleProgram = "data 7\nstor 0\nhole 0\nprint fertig\nend.\n";

class ExerciseSyntax : public test::Workbench {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(Dir.File("einstellungen")));
        Open(kOwnSet);
        OwnNote = Note();
    }
    void TearDown() override {
        TDocument::ChooseOpenFile = [](QWidget*) { return std::optional<QString>(); };
    }
    void OpenProgram(const std::string& name, const std::string& text) {
        const QString path = QString::fromStdString(Dir.Write(name, text));
        TDocument::ChooseOpenFile = [path](QWidget*) { return std::optional<QString>(path); };
        Window->Document().Open();
    }
    QString Note() {
        return Window->findChild<QLabel*>(QStringLiteral("SyntaxSourcePanel"))->text();
    }
    // The syntax test of the editor's text passes.
    bool SyntaxTestPasses() {
        Do("CheckSyntax");
        return Errors().value(0) == QStringLiteral("--- keine Syntax-Fehler gefunden ---");
    }
    QString Summary() { return Window->TestPage()->Summary()->text(); }

    QString OwnNote;
};

// Opening the exercise's program puts its set in effect for the syntax test,
// the run and Testen; leaving it by Neu or by opening another program brings
// the window's own set back.
TEST_F(ExerciseSyntax, TheExercisesSetHoldsWhileItsProgramIsOpen) {
    Dir.Write("hole.ini", kExerciseSet);
    Dir.Write("sieben.test", kExercise);
    OpenProgram("sieben.txt", kHoleProgram);
    EXPECT_EQ(Window->Syntax().Load, "hole");
    EXPECT_EQ(Note(),
              QStringLiteral("Befehlssatz aus ") + QString::fromStdString(Dir.File("hole.ini")));
    EXPECT_TRUE(SyntaxTestPasses()) << Errors().join('\n').toStdString();
    Do("Run");
    EXPECT_TRUE(ConsoleLines().contains(QStringLiteral("fertig")))
        << Window->Console()->toPlainText().toStdString();
    Do("Test");
    EXPECT_TRUE(Summary().startsWith(QString::fromUtf8("sieben.test: 1 von 1 Fällen bestanden")))
        << Summary().toStdString();

    struct Leave {
        const char* what;
        std::function<void()> leave;
    };
    const Leave leaves[] = {
        {"Neu", [this] { Action("New")->trigger(); }},
        {"Öffnen ohne Aufgabe", [this] { OpenProgram("frei.txt", "nimm 0\nend.\n"); }},
    };
    for (const Leave& l : leaves) {
        OpenProgram("sieben.txt", kHoleProgram);
        ASSERT_EQ(Window->Syntax().Load, "hole") << l.what;
        l.leave();
        EXPECT_EQ(Window->Syntax().Load, "nimm") << l.what;
        EXPECT_EQ(Note().toStdString(), OwnNote.toStdString()) << l.what;
        SetProgram(QStringLiteral("hole 0\nend."));
        EXPECT_FALSE(SyntaxTestPasses()) << l.what;
    }
}

// Testen of a program that was not opened beside its exercise (a chosen test
// file) also brings the exercise's set.
TEST_F(ExerciseSyntax, TestenPutsTheSetOfAChosenTestFileInEffect) {
    Dir.Write("hole.ini", kExerciseSet);
    const QString tests = QString::fromStdString(Dir.Write("sieben.test", kExercise));
    TTestControl::ChooseTestFile = [tests](QWidget*) { return std::optional<QString>(tests); };
    OpenProgram("abgabe.txt", kHoleProgram);
    EXPECT_EQ(Window->Syntax().Load, "nimm");
    Do("Test");
    TTestControl::ChooseTestFile = [](QWidget*) { return std::optional<QString>(); };
    EXPECT_TRUE(Summary().startsWith(QString::fromUtf8("sieben.test: 1 von 1 Fällen bestanden")))
        << Summary().toStdString();
    EXPECT_EQ(Window->Syntax().Load, "hole");
}

// A set the exercise names but that cannot be used is told on the Tests
// page; the window keeps working with its own and grades nothing.
TEST_F(ExerciseSyntax, AnUnusableSetIsToldAndTheWindowsOwnStays) {
    struct Case {
        const char* what;
        const char* setText; // nullptr: no file there
        const char* reason;
    };
    const Case cases[] = {
        {"fehlt", nullptr, "hole.ini\xE2\x80\x9C kann nicht gelesen werden"},
        {"Stack negativ", "[GeneralSettings]\nStackSize=-1\n[BasicOperators]\nLoad=hole\n",
         "Die Stack-Gr\xC3\xB6\xC3\x9F"
         "e -1 ist ung\xC3\xBCltig"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Dir.File("hole.ini"));
        if (c.setText) {
            Dir.Write("hole.ini", c.setText);
        }
        Dir.Write("sieben.test", kExercise);
        OpenProgram("sieben.txt", kHoleProgram);
        EXPECT_EQ(Window->Syntax().Load, "nimm") << c.what;
        Do("Test");
        EXPECT_EQ(Window->Syntax().Load, "nimm") << c.what;
        EXPECT_EQ(Note().toStdString(), OwnNote.toStdString()) << c.what;
        EXPECT_EQ(Window->Syntax().StackSize, kDefaultStackSize) << c.what;
        EXPECT_TRUE(Summary().startsWith(
            QString::fromUtf8("Der Befehlssatz der Aufgabe ist nicht verwendbar: ")))
            << Summary().toStdString();
        EXPECT_TRUE(Summary().contains(QString::fromUtf8(c.reason))) << Summary().toStdString();
        EXPECT_TRUE(
            Summary().endsWith(QStringLiteral("Es gilt weiter der bisherige Befehlssatz.")));
        EXPECT_EQ(Window->TestPage()->Cases()->rowCount(), 0) << c.what;
        EXPECT_EQ(Window->Pages()->currentIndex(), 2) << c.what;
    }
}

// Without a Syntax: line the window's set, its note and the Tests page stay
// as they were until Testen; a task alone shows when the program opens.
TEST_F(ExerciseSyntax, WithoutASyntaxLineNothingChangesButTheTaskShows) {
    Dir.Write("summe.test", "[Aufgabe]\nAddieren Sie.\n[Fall: a]\nAkku: 7\n");
    Dir.Write("ohne.test", "[Fall: a]\nAkku: 7\n");
    OpenProgram("summe.txt", "data 7\nstor 0\nnimm 0\nend.\n");
    EXPECT_FALSE(Window->TestPage()->Task()->isHidden());
    EXPECT_EQ(Window->TestPage()->Task()->text(), QStringLiteral("Addieren Sie."));
    EXPECT_EQ(Window->Pages()->currentIndex(), 0); // the code stays in front
    EXPECT_EQ(Window->Syntax().Load, "nimm");
    EXPECT_EQ(Note().toStdString(), OwnNote.toStdString());

    OpenProgram("ohne.txt", "data 7\nstor 0\nnimm 0\nend.\n");
    Do("Test");
    EXPECT_TRUE(Summary().startsWith(QString::fromUtf8("ohne.test: 1 von 1 Fällen bestanden")))
        << Summary().toStdString();
    EXPECT_TRUE(Window->TestPage()->Task()->isHidden());
    EXPECT_EQ(Window->Syntax().Load, "nimm");
    EXPECT_EQ(Note().toStdString(), OwnNote.toStdString());
}

// A step sequence goes on with the set it began with (its commands are read
// as they come); the window's own comes back once it ends.
TEST_F(ExerciseSyntax, AStepSequenceKeepsItsSetUntilItEnds) {
    Dir.Write("hole.ini", kExerciseSet);
    Dir.Write("sieben.test", kExercise);
    OpenProgram("sieben.txt", kHoleProgram);
    Do("Step");
    ASSERT_TRUE(InProgress(Window->RunControl().State()));
    Do("New");
    EXPECT_EQ(Window->Syntax().Load, "hole");
    Do("Abort");
    Do("Step"); // ends the sequence without a command
    EXPECT_FALSE(InProgress(Window->RunControl().State()));
    EXPECT_EQ(Window->Syntax().Load, "nimm");
    EXPECT_EQ(Note().toStdString(), OwnNote.toStdString());
}

} // namespace
} // namespace quarnel
