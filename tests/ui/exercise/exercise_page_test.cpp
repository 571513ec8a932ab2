// The Testen command and the Tests page on the real window: finding the test
// file, the rows and the side-by-side lines, the replay of a failed case,
// and what a bad test file or a failed syntax test does.

#include "../window/workbench_fixture.h"

#include "editor/run_marks.h"
#include "exercise/exercise_control.h"
#include "exercise/exercise_page.h"

#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>

namespace quarnel {
namespace {

// Three cases, each with two inputs and two expected output lines. kWrongSum computes 17 − 25 = -8
// instead of 42 and -5 − (-5) = 0 instead of -10; only 0 and 0 give the expected 0, hence "1 von
// 3".
constexpr const char* kTests = "[Fall: zwei positive Zahlen]\n"
                               "Eingabe: 17 25\nAusgabe: Die Summe ist:\nAusgabe: 42\n"
                               "[Fall: negativ und positiv]\n"
                               "Eingabe: -5 -5\nAusgabe: Die Summe ist:\nAusgabe: -10\n"
                               "[Fall: null]\nEingabe: 0 0\nAusgabe: Die Summe ist:\nAusgabe: 0\n";
// Subtracts instead of adding: only the case with two zeros passes, and the
// one with two negatives yields 0 instead of -10.
constexpr const char* kWrongSum = "read 0\nread 1\nlade 0\nsub- 1\nstor 2\nprint Die Summe ist:\n"
                                  "writ 2\nend.\n";

class TestPage : public test::Workbench {
protected:
    void SetUp() override {
        // Remembered choices go to the test's own folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(Dir.File("einstellungen")));
        // Stands in for the file chooser: it counts how often it is asked and returns Chosen,
        // where nullopt acts as a cancel.
        TTestControl::ChooseTestFile = [this](QWidget*) -> std::optional<QString> {
            ++Asked;
            return Chosen;
        };
    }
    void TearDown() override {
        // The hooks are static; this resets both, since the test's hook holds a pointer to this
        // fixture and the next test must not reach it.
        TTestControl::ChooseTestFile = [](QWidget*) { return std::optional<QString>(); };
        TDocument::ChooseOpenFile = [](QWidget*) { return std::optional<QString>(); };
    }
    void OpenProgram(const std::string& name, const std::string& text) {
        const QString path = QString::fromStdString(Dir.Write(name, text));
        // Opens the program through Document().Open with the chooser answering the path, the way a
        // user opens a file.
        TDocument::ChooseOpenFile = [path](QWidget*) { return std::optional<QString>(path); };
        Window->Document().Open();
    }
    QTableWidget* Cases() { return Window->TestPage()->Cases(); }
    QString CaseText(int row, int column) { return Cases()->item(row, column)->text(); }
    // Column 0 holds the expected lines and column 1 the received ones, one row per output line.
    QStringList Comparison(int column) {
        QStringList lines;
        for (int row = 0; row < Window->TestPage()->Comparison()->rowCount(); ++row) {
            lines << Window->TestPage()->Comparison()->item(row, column)->text();
        }
        return lines;
    }
    void DoubleClickCase(int row) {
        QWidget* viewport = Cases()->viewport();
        const QRect cell = Cases()->visualItemRect(Cases()->item(row, 1));
        // The single click makes the row current before the double click; Settle then runs before
        // the checks read the console.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
        Settle();
    }

    int Asked = 0;
    std::optional<QString> Chosen;
};

TEST_F(TestPage, ShiftF9GradesTheOpenProgramAgainstTheTestFileBesideIt) {
    Open();
    Dir.Write("summe.test", kTests);
    OpenProgram("summe.txt", kWrongSum);
    Window->Editor()->setFocus();
    QTest::keyClick(Window->Editor(), Qt::Key_F9, Qt::ShiftModifier);

    // summe.test stands beside summe.txt, so the chooser is never asked.
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Window->Pages()->currentIndex(), 2);
    EXPECT_EQ(Window->Pages()->tabText(2), QStringLiteral("Tests"));
    EXPECT_TRUE(Window->TestPage()->Summary()->text().startsWith(
        QString::fromUtf8("summe.test: 1 von 3 Fällen bestanden.")));
    EXPECT_EQ(Errors().last(), QStringLiteral("--- keine Syntax-Fehler gefunden ---"));
    ASSERT_EQ(Cases()->rowCount(), 3);
    EXPECT_EQ(CaseText(0, 0), QString::fromUtf8("✘"));
    EXPECT_EQ(CaseText(2, 0), QString::fromUtf8("✔"));
    EXPECT_EQ(CaseText(1, 1), QStringLiteral("negativ und positiv"));
    EXPECT_EQ(CaseText(2, 2), QStringLiteral("bestanden"));

    // The first failure is chosen, its lines side by side.
    EXPECT_EQ(Cases()->currentRow(), 0);
    EXPECT_EQ(Window->TestPage()->Difference()->text(),
              QString::fromUtf8("Fall „zwei positive Zahlen“: Ausgabezeile 2: erwartet „42“, "
                                "erhalten „-8“"));
    EXPECT_EQ(Comparison(0), (QStringList{QStringLiteral("Die Summe ist:"), QStringLiteral("42")}));
    EXPECT_EQ(Comparison(1), (QStringList{QStringLiteral("Die Summe ist:"), QStringLiteral("-8")}));
    const QTableWidget* comparison = Window->TestPage()->Comparison();
    // Only the differing received line gets a background; the matching first line keeps the
    // default brush.
    EXPECT_EQ(comparison->item(0, 1)->background(), QBrush());
    EXPECT_NE(comparison->item(1, 1)->background(), QBrush());

    // Choosing the second row shows its lines instead: 0 received where -10 was expected.
    Cases()->setCurrentCell(1, 1);
    EXPECT_EQ(Comparison(1), (QStringList{QStringLiteral("Die Summe ist:"), QStringLiteral("0")}));
    // Grading used machines of its own: the window's console stays empty.
    EXPECT_EQ(Window->Console()->toPlainText(), QString());
}

// Wherever the first failure stands, it is the row chosen.
TEST_F(TestPage, TheFirstFailedCaseIsChosenAlsoBelowAPassedOne) {
    Open();
    Dir.Write("summe.test", "[Fall: null]\nEingabe: 0 0\nAusgabe: Die Summe ist:\nAusgabe: 0\n"
                            "[Fall: eins]\nEingabe: 1 1\nAusgabe: Die Summe ist:\nAusgabe: 2\n");
    OpenProgram("summe.txt", kWrongSum);
    Do("Test");
    ASSERT_EQ(Cases()->rowCount(), 2);
    // 0 and 0 pass, 1 and 1 give 0 instead of 2, so the failed case is row 1 below the passed row
    // 0.
    EXPECT_EQ(Cases()->currentRow(), 1);
    EXPECT_EQ(Comparison(1), (QStringList{QStringLiteral("Die Summe ist:"), QStringLiteral("0")}));
}

TEST_F(TestPage, DoubleClickReplaysAFailedCaseOnAFreshMachineWithItsNumbersTyped) {
    Open();
    // This run leaves 7 in cell 5 of the window's machine; the replay must start without it.
    SetProgram(QStringLiteral("data 7\nstor 5\nend."));
    Do("Run");
    EXPECT_EQ(Row(QStringLiteral("5")), QStringLiteral("7"));
    Do("ClearConsole");

    Dir.Write("summe.test", kTests);
    OpenProgram("summe.txt", kWrongSum);
    Do("Test");
    // Row 2 passed, so double-clicking it replays nothing and the console stays empty.
    DoubleClickCase(2); // passed: nothing to replay
    EXPECT_EQ(Window->Console()->toPlainText(), QString());

    DoubleClickCase(1);
    EXPECT_EQ(
        ConsoleLines(),
        (QStringList{QString::fromUtf8("--- Test: Fall „negativ und positiv“ ---"),
                     QStringLiteral("Bitte geben Sie eine Zahl ein: -5"),
                     QStringLiteral("Bitte geben Sie eine Zahl ein: -5"),
                     QStringLiteral("2: lade 0\t<AC> = -5"), QStringLiteral("3: sub- 1\t<AC> = 0"),
                     QStringLiteral("4: stor 2"), QStringLiteral("Die Summe ist:"),
                     QStringLiteral("6: writ 2\t<Stack[2]> = 0"),
                     QStringLiteral("--- Programmende ---"), QString(), QString()}));
    // Replaying switches to page 1, the run view, where cell 5 must be 0 again.
    EXPECT_EQ(Window->Pages()->currentIndex(), 1);
    EXPECT_EQ(Row(QStringLiteral("5")), QStringLiteral("0")); // fresh, as graded
    EXPECT_EQ(Row(QStringLiteral("0")), QStringLiteral("-5"));
    EXPECT_EQ(States(), "1110");

    // The numbers belonged to the replay only: the next run asks the user.
    TypeWhenAsked({QStringLiteral("3"), QStringLiteral("1")});
    Do("Run");
    EXPECT_TRUE(ConsoleLines().contains(QStringLiteral("6: writ 2\t<Stack[2]> = 2")))
        << ConsoleLines().join(QLatin1Char('|')).toStdString();
}

// A hidden case shows its name and result, never its inputs, expected lines
// or the difference, and is not replayed.
TEST_F(TestPage, AHiddenCaseShowsOnlyItsNameAndResult) {
    Open();
    // A fourth case marked not visible, with inputs and an expected result the page must never
    // show.
    Dir.Write("summe.test", std::string(kTests) + "[Fall: geheim]\nSichtbar: nein\nPunkte: 2\n"
                                                  "Eingabe: -777 5\nAusgabe: Die Summe ist:\n"
                                                  "Ausgabe: -772\n");
    OpenProgram("summe.txt", kWrongSum);
    Do("Test");
    ASSERT_EQ(Cases()->rowCount(), 4);
    EXPECT_EQ(CaseText(3, 1), QStringLiteral("geheim"));
    EXPECT_EQ(CaseText(3, 2), QStringLiteral("nicht bestanden"));

    EXPECT_TRUE(Window->TestPage()->Task()->isHidden()); // the file has no task
    Cases()->setCurrentCell(3, 1);
    EXPECT_EQ(Window->TestPage()->Difference()->text(),
              QString::fromUtf8("nicht bestanden (verborgener Fall)"));
    EXPECT_EQ(Window->TestPage()->Comparison()->rowCount(), 0);
    DoubleClickCase(3);
    EXPECT_EQ(Window->Console()->toPlainText(), QString());
    // Every widget's text, plain text and tool tip are searched for the hidden numbers, so a leak
    // anywhere in the window fails the test.
    for (QWidget* widget : Window->findChildren<QWidget*>()) {
        const QString shown = widget->property("text").toString() +
                              widget->property("plainText").toString() + widget->toolTip();
        EXPECT_FALSE(shown.contains(QStringLiteral("772")) || shown.contains(QStringLiteral("777")))
            << widget->objectName().toStdString();
    }
}

// The task of an [Aufgabe] section stands above the rows, as written.
TEST_F(TestPage, TheTaskOfTheExerciseStandsAboveTheRows) {
    Open();
    // A blank line and leading blanks in the task must survive as written; the escaped bytes come
    // back as the expected text.
    Dir.Write("summe.test", "[Aufgabe]\nAddieren Sie zwei Zahlen; geben Sie die Summe aus.\n"
                            "\n  Gr\xC3\xB6\xC3\x9F"
                            "e egal.\n" +
                                std::string(kTests));
    OpenProgram("summe.txt", kWrongSum);
    Do("Test");
    EXPECT_FALSE(Window->TestPage()->Task()->isHidden());
    EXPECT_EQ(Window->TestPage()->Task()->text(),
              QString::fromUtf8("Addieren Sie zwei Zahlen; geben Sie die Summe aus.\n\n"
                                "  Größe egal."));
    EXPECT_EQ(Cases()->rowCount(), 3);
}

// Anhalten pauses a replayed case as it pauses any run; from there F8 steps
// on with the case's numbers, and a read stepped back gets its number again.
TEST_F(TestPage, F7PausesAReplayedCase) {
    Open();
    Dir.Write("schleife.test", "[Fall: a]\nEingabe: 5 6 7 8 9\nAkku: 1\n");
    OpenProgram("schleife.txt", ":l\nread 0\nwrit 0\ngoto :l\nend.\n");
    // The slow tempo lets the 150 ms timer press F7 while the endless loop still runs.
    Do("Tempo25");
    Do("Test");
    ASSERT_EQ(Cases()->rowCount(), 1);
    auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        Settle();
    };
    QTimer::singleShot(150, Window.get(), [&] { press(Qt::Key_F7); });
    // Should F7 not pause it, the test ends the endless loop.
    QTimer::singleShot(5000, Window.get(), [this] {
        if (Executing(Window->RunControl().State())) {
            Do("Abort");
        }
    });
    DoubleClickCase(0); // returns once the replay pauses or ends
    ASSERT_EQ(Window->RunControl().State(), TRunState::PausedByRequest);
    EXPECT_TRUE(Action("Continue")->isEnabled());
    EXPECT_GE(Window->RunMarks().ExecutingLine(), 1);

    // At most three steps bring the next line to 1, the read.
    for (int i = 0; i < 3 && Window->RunMarks().ExecutingLine() != 1; ++i) {
        press(Qt::Key_F8);
    }
    ASSERT_EQ(Window->RunMarks().ExecutingLine(), 1);
    press(Qt::Key_F8);
    const QString typed = ConsoleLines().last();
    EXPECT_TRUE(typed.startsWith(QStringLiteral("Bitte geben Sie eine Zahl ein: ")));
    // The first number, 5, was read before the pause, so this read gets a later one.
    EXPECT_NE(typed, QStringLiteral("Bitte geben Sie eine Zahl ein: 5")); // the first went before
    // Shift+F8 steps back over the read; stepping forward again must read the same number.
    press(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_NE(ConsoleLines().last(), typed);
    press(Qt::Key_F8);
    EXPECT_EQ(ConsoleLines().last(), typed);

    // After Ctrl+F2 and F6 the run must have ended; the tempo is then set back to maximum.
    press(Qt::Key_F2, Qt::ControlModifier);
    press(Qt::Key_F6);
    EXPECT_EQ(Window->RunControl().State(), TRunState::Ended);
    Do("TempoMax");
}

TEST_F(TestPage, AChosenTestFileIsRememberedForItsProgram) {
    Open();
    const std::string tests = Dir.Write("aufgabe3.test", kTests);
    OpenProgram("abgabe.txt", kWrongSum);
    // Without a test file beside abgabe.txt the chooser is asked; cancelling leaves the page and
    // the rows as they were.
    Chosen = std::nullopt; // cancelled: nothing happens
    Do("Test");
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    EXPECT_EQ(Cases()->rowCount(), 0);

    Chosen = QString::fromStdString(tests);
    Do("Test");
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Cases()->rowCount(), 3);
    Do("Test");
    // The third Testen uses the remembered choice and asks nothing.
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(TTestControl::TestFileFor(Window->Document().FileName()), Chosen);
    // Another program has no choice yet.
    EXPECT_EQ(TTestControl::TestFileFor(QString::fromStdString(Dir.File("andere.txt"))), QString());
}

TEST_F(TestPage, ABadTestFileOrAFailedSyntaxTestRunsNothing) {
    Open();
    Dir.Write("summe.test", "[Fall: a]\nEingabe: eins\n");
    OpenProgram("summe.txt", kWrongSum);
    Do("Test");
    EXPECT_EQ(Window->Pages()->currentIndex(), 2);
    EXPECT_TRUE(Window->TestPage()->Summary()->text().contains(
        QString::fromUtf8("summe.test“, Zeile 2: Eingabe: erwartet ganze Zahlen")))
        << Window->TestPage()->Summary()->text().toStdString();
    EXPECT_EQ(Cases()->rowCount(), 0);

    Dir.Write("summe.test", kTests);
    // Back on page 0, so staying there shows that a failed syntax test does not switch pages.
    Window->Pages()->setCurrentIndex(0);
    SetProgram(QStringLiteral("lade x\nend."));
    Do("Test");
    EXPECT_TRUE(Errors().first().startsWith(QStringLiteral("Fehler [Zeile: 0]")));
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    EXPECT_EQ(Cases()->rowCount(), 0);
    EXPECT_TRUE(Window->TestPage()->Summary()->text().startsWith(
        QString::fromUtf8("Der Syntaxtest ist nicht bestanden")));
}

TEST_F(TestPage, TestenFollowsRunDuringAStepSequence) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    EXPECT_TRUE(Action("Test")->isEnabled());
    Do("Step");
    // During a step sequence Testen is disabled, and even triggered it asks for no file.
    EXPECT_FALSE(Action("Test")->isEnabled());
    Do("Test"); // even triggered, nothing is asked
    EXPECT_EQ(Asked, 0);
    Do("Step");
    Do("Step");
    // The two further steps finish the three-line program, and Testen is enabled again.
    EXPECT_TRUE(Action("Test")->isEnabled());
}

} // namespace
} // namespace quarnel
