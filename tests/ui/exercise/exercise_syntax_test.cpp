// An exercise in the window: the mnemonic set it names holds while its
// program is open, and the window's own again after; its task shows, also
// beside a set that cannot be used; and the ways into it: its program, its
// test file opened itself, a recovered copy of its program.

#include "../window/workbench_fixture.h"

#include "exercise/exercise_control.h"
#include "exercise/exercise_page.h"
#include "instruction_set.h"
#include "qt_printers.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QTableWidget>
#include <QUrl>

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
    // The task as the Tests page shows it; empty when it is hidden.
    QString Task() {
        QLabel* task = Window->TestPage()->Task();
        return task->isHidden() ? QString() : task->text();
    }

    QString OwnNote;
};

// Opening the exercise's program puts its set in effect for the syntax test,
// the run and Testen, whether the set is a file beside the test file or
// written into it; leaving it by Neu or by opening another program brings
// the window's own set back.
TEST_F(ExerciseSyntax, TheExercisesSetHoldsWhileItsProgramIsOpen) {
    Dir.Write("hole.ini", kExerciseSet);
    struct Exercise {
        const char* what;
        std::string text;
        std::string source; // named in the status bar
    };
    const Exercise exercises[] = {
        {"Datei daneben", kExercise, Dir.File("hole.ini")},
        {"eingebettet",
         std::string("[Aufgabe]\nLaden Sie 7.\n[Syntax]\n") + kExerciseSet +
             "[Fall: sieben]\nAusgabe: fertig\nAkku: 7\n",
         Dir.File("sieben.test")},
    };
    for (const Exercise& e : exercises) {
        Dir.Write("sieben.test", e.text);
        OpenProgram("sieben.txt", kHoleProgram);
        EXPECT_EQ(Window->Syntax().Load, "hole") << e.what;
        EXPECT_EQ(Note(), QStringLiteral("Befehlssatz aus ") + QString::fromStdString(e.source));
        EXPECT_TRUE(SyntaxTestPasses()) << Errors().join('\n').toStdString();
        Do("Run");
        EXPECT_TRUE(ConsoleLines().contains(QStringLiteral("fertig")))
            << Window->Console()->toPlainText().toStdString();
        Do("Test");
        EXPECT_TRUE(
            Summary().startsWith(QString::fromUtf8("sieben.test: 1 von 1 Fällen bestanden")))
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
        std::string exercise;
        const char* reason;
    };
    const Case cases[] = {
        {"fehlt", nullptr, kExercise, "hole.ini\xE2\x80\x9C kann nicht gelesen werden"},
        {"Stack negativ", "[GeneralSettings]\nStackSize=-1\n[BasicOperators]\nLoad=hole\n",
         kExercise,
         "Die Stack-Gr\xC3\xB6\xC3\x9F"
         "e -1 ist ung\xC3\xBCltig"},
        {"eingebettet", nullptr,
         "[Aufgabe]\nLaden Sie 7.\n[Syntax]\n[GeneralSettings]\nStackSize=-1\n[BasicOperators]\n"
         "Load=hole\n[Fall: sieben]\nAusgabe: fertig\nAkku: 7\n",
         "sieben.test\xE2\x80\x9C, Abschnitt [Syntax] in Zeile 3: Die Stack-Gr\xC3\xB6\xC3\x9F"
         "e -1 ist ung\xC3\xBCltig"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Dir.File("hole.ini"));
        if (c.setText) {
            Dir.Write("hole.ini", c.setText);
        }
        Dir.Write("sieben.test", c.exercise);
        OpenProgram("sieben.txt", kHoleProgram);
        EXPECT_EQ(Window->Syntax().Load, "nimm") << c.what;
        // Told at once, and the task is still the student's to read.
        EXPECT_TRUE(Summary().contains(QString::fromUtf8(c.reason))) << Summary().toStdString();
        EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7.")) << c.what;
        EXPECT_EQ(Window->Pages()->currentIndex(), 0) << c.what;
        Do("Test");
        EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7.")) << c.what;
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

// The test file opened itself, by each way into the window, is the exercise:
// without a program beside it the editor holds an untitled program of that
// exercise, whose set holds, whose Testen uses that file without asking, and
// which keeps the exercise once it is saved under a name of its own.
TEST_F(ExerciseSyntax, OpeningTheTestFileWithoutAProgramBesideIt) {
    Dir.Write("hole.ini", kExerciseSet);
    const QString tests = QString::fromStdString(Dir.Write("sieben.test", kExercise));
    int asked = 0;
    TTestControl::ChooseTestFile = [&asked](QWidget*) {
        ++asked;
        return std::optional<QString>();
    };
    struct Way {
        const char* what;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"Öffnen",
         [&] {
             TDocument::ChooseOpenFile = [tests](QWidget*) {
                 return std::optional<QString>(tests);
             };
             Window->Document().Open();
         }},
        {"Befehlszeile",
         [&] {
             Window->OpenStartFile({QStringLiteral("quarnel32"), tests});
         }},
        {"Ziehen und Ablegen",
         [&] {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(tests)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(Window.get(), &enter);
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(Window.get(), &drop);
             // Opened once the drop is over.
             const QString before = Window->Document().FileName();
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return Window->Document().FileName() != before; }, 5000));
         }},
    };
    for (const Way& w : ways) {
        OpenProgram("frei.txt", "nimm 0\nend.\n");
        ASSERT_EQ(Window->Syntax().Load, "nimm") << w.what;
        w.open();
        EXPECT_EQ(Window->Editor()->text(), QString()) << w.what;
        EXPECT_EQ(Window->windowTitle(), QStringLiteral("Quarnel32 - unbenannt")) << w.what;
        EXPECT_EQ(Window->Syntax().Load, "hole") << w.what;
        EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7.")) << w.what;
        EXPECT_EQ(Window->Pages()->currentIndex(), 0) << w.what;
        SetProgram(QString::fromLatin1(kHoleProgram));
        Do("Test");
        EXPECT_TRUE(
            Summary().startsWith(QString::fromUtf8("sieben.test: 1 von 1 Fällen bestanden")))
            << w.what << ": " << Summary().toStdString();
        EXPECT_EQ(asked, 0) << w.what;
    }

    // Saved by Speichern or at the save question, the program keeps it.
    struct Save {
        const char* name;
        std::function<void()> save;
    };
    const Save saves[] = {
        {"meins.txt", [this] { Action("Save")->trigger(); }},
        {"beim_schliessen.txt",
         [this] {
             TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::Yes; };
             Action("New")->trigger();
             TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
         }},
    };
    for (const Save& s : saves) {
        Window->OpenStartFile({QStringLiteral("quarnel32"), tests});
        SetProgram(QString::fromLatin1(kHoleProgram));
        const QString saved = QString::fromStdString(Dir.File(s.name));
        TDocument::ChooseSaveFile = [saved](QWidget*) { return std::optional<QString>(saved); };
        s.save();
        TDocument::ChooseSaveFile = [](QWidget*) { return std::optional<QString>(); };
        EXPECT_EQ(TTestControl::TestFileFor(saved), tests) << s.name;
        Action("New")->trigger();
        EXPECT_EQ(Window->Syntax().Load, "nimm") << s.name;
        TDocument::ChooseOpenFile = [saved](QWidget*) { return std::optional<QString>(saved); };
        Window->Document().Open();
        EXPECT_EQ(Window->Syntax().Load, "hole") << s.name;
        EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7.")) << s.name;
    }
    TTestControl::ChooseTestFile = [](QWidget*) { return std::optional<QString>(); };
}

// A test file chosen at Testen for an untitled program serves its next
// Testen without asking again, and stays with the program once it is saved.
TEST_F(ExerciseSyntax, TheTestFileChosenForAnUntitledProgramStaysWithIt) {
    Dir.Write("hole.ini", kExerciseSet);
    const QString tests = QString::fromStdString(Dir.Write("sieben.test", kExercise));
    int asked = 0;
    TTestControl::ChooseTestFile = [&asked, tests](QWidget*) {
        ++asked;
        return std::optional<QString>(tests);
    };
    Action("New")->trigger();
    SetProgram(QString::fromLatin1(kHoleProgram));
    for (int i = 0; i < 2; ++i) {
        Do("Test");
        EXPECT_TRUE(
            Summary().startsWith(QString::fromUtf8("sieben.test: 1 von 1 Fällen bestanden")))
            << Summary().toStdString();
    }
    EXPECT_EQ(asked, 1);
    const QString saved = QString::fromStdString(Dir.File("gewaehlt.txt"));
    TDocument::ChooseSaveFile = [saved](QWidget*) { return std::optional<QString>(saved); };
    Action("Save")->trigger();
    TDocument::ChooseSaveFile = [](QWidget*) { return std::optional<QString>(); };
    EXPECT_EQ(TTestControl::TestFileFor(saved), tests);
    // A new program begins without it.
    Action("New")->trigger();
    SetProgram(QString::fromLatin1(kHoleProgram));
    Do("Test");
    EXPECT_EQ(asked, 2);
    TTestControl::ChooseTestFile = [](QWidget*) { return std::optional<QString>(); };
}

// With the program of the same name beside it, opening the test file opens
// that program, and the exercise with it; the recent files list the program.
TEST_F(ExerciseSyntax, OpeningTheTestFileOpensTheProgramBesideIt) {
    Dir.Write("hole.ini", kExerciseSet);
    const std::string tests = Dir.Write("sieben.test", kExercise);
    const QString program = QString::fromStdString(Dir.Write("sieben.txt", kHoleProgram));
    OpenProgram("sieben.test", kExercise);
    EXPECT_EQ(Window->Document().FileName(), program);
    EXPECT_EQ(Window->Editor()->text().remove(QLatin1Char('\r')),
              QString::fromLatin1(kHoleProgram));
    EXPECT_FALSE(Window->Document().Modified());
    EXPECT_EQ(Window->Syntax().Load, "hole");
    EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7."));
}

// A copy of unsaved work comes back into its exercise, as opening the
// program would bring it; a copy of a program without one leaves it.
TEST_F(ExerciseSyntax, ARecoveredProgramGetsItsExercise) {
    Dir.Write("hole.ini", kExerciseSet);
    Dir.Write("sieben.test", kExercise);
    TProgramFile copy;
    SplitLines("data 7\nstor 0\nhole 0\n", copy.Lines);
    Window->Document().Recover(QString::fromStdString(Dir.File("sieben.txt")), copy);
    EXPECT_EQ(Window->Syntax().Load, "hole");
    EXPECT_EQ(Task(), QStringLiteral("Laden Sie 7."));
    EXPECT_EQ(Note(),
              QStringLiteral("Befehlssatz aus ") + QString::fromStdString(Dir.File("hole.ini")));
    Window->Document().Recover(QString::fromStdString(Dir.File("frei.txt")), copy);
    EXPECT_EQ(Window->Syntax().Load, "nimm");
    EXPECT_EQ(Note().toStdString(), OwnNote.toStdString());
}

} // namespace
} // namespace quarnel
