// The main window with its real widgets: start-up, the run control's states
// and transitions, the value list, number prompts, abort and closing.

#include "about_frm.h"
#include "code_editor.h"
#include "console_memo.h"
#include "quarnel_frm.h"
#include "temp_dir.h"
#include "value_list.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using test::TempDir;

// Start-up messages are recorded instead of shown in a modal box.
struct ErrorRecorder {
    // Installs the window's message hooks: each error text is appended to Errors instead of
    // showing a box, and every question is answered No, so start-up never blocks on a modal
    // dialog.
    ErrorRecorder() {
        TQuarnelFRM::ShowError = [this](QWidget*, const QString& text) { Errors << text; };
        TQuarnelFRM::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
    }
    // Resets ShowError because its lambda captures this; without the reset, a later message would
    // write into a destroyed recorder.
    ~ErrorRecorder() {
        TQuarnelFRM::ShowError = [](QWidget*, const QString&) {};
    }
    QStringList Errors;
};

class Workbench : public testing::Test {
protected:
    // An empty text points the window at fehlt.ini, which is never written;
    // StartsWithTheDesignedState expects no message for that case. Any other text is written to
    // Syntax.ini first and that file is used.
    void Open(const std::string& syntaxText = "") {
        const QString syntax = syntaxText.empty()
                                   ? QString::fromStdString(Dir.File("fehlt.ini"))
                                   : QString::fromStdString(Dir.Write("Syntax.ini", syntaxText));
        // The new window is built before the old one is released, so a second Open in one test
        // replaces the previous window.
        Window = std::make_unique<TQuarnelFRM>(syntax);
        Window->show();
        Window->activateWindow();
        // Lets the show and activation events be handled before the test sends actions or keys.
        QApplication::processEvents();
    }
    void SetProgram(const QString& text) { Window->CodeEditor()->setText(text); }
    QAction* Action(const char* name) { return Window->Actions()[name]; }
    // Run, Test, Step, Abort as "1"/"0".
    std::string States() {
        std::string s;
        for (const char* name : {"StartRun1", "StartSyntaxtest1", "StartStep1", "StartAbort1"}) {
            s += Action(name)->isEnabled() ? '1' : '0';
        }
        return s;
    }
    // Empty pieces are kept. A console ending in "--- Programmende ---\n\n" therefore splits into
    // that marker followed by two empty strings, which is the tail the tests compare against.
    QStringList ConsoleLines() { return Window->Console()->toPlainText().split(QLatin1Char('\n')); }
    // Copies the error list box's items in display order.
    QStringList Errors() {
        QStringList items;
        for (int i = 0; i < Window->ErrorsLB()->count(); ++i) {
            items << Window->ErrorsLB()->item(i)->text();
        }
        return items;
    }
    // Returns the first row whose name matches. When no row matches, the marker text makes the
    // failing comparison print a readable value instead of failing on an index.
    QString Row(const QString& name) {
        for (int row = 0; row < Window->Values()->rowCount(); ++row) {
            if (Window->Values()->Name(row) == name) {
                return Window->Values()->Value(row);
            }
        }
        return QStringLiteral("<keine Zeile>");
    }
    // Answers the next number prompts by typing, as a user would.
    // Answers the number prompts in order, each once it is really asked,
    // however slowly the machine gets there.
    void TypeWhenAsked(const QStringList& answers) {
        // Parented to the window, so the timer is deleted with it.
        auto* timer = new QTimer(Window.get());
        // Held by a shared pointer so the answers outlive this call and the copies of the lambda.
        auto pending = std::make_shared<QStringList>(answers);
        QObject::connect(timer, &QTimer::timeout, Window.get(), [this, timer, pending] {
            // Stops polling once every answer has been typed.
            if (pending->isEmpty()) {
                timer->stop();
                return;
            }
            // Types only while the console is waiting for a number and the current answer has not
            // been finished; otherwise keys would land before the prompt exists.
            if (Window->Console()->InputMode == 2 && !Window->Console()->InputDone) {
                QTest::keyClicks(Window->Console(), pending->takeFirst());
                QTest::keyClick(Window->Console(), Qt::Key_Return);
            }
        });
        // Polls every 5 ms. The timer fires only from the event loop, so answers arrive while the
        // run is processing events.
        timer->start(5);
    }

    // Member order matters: the recorder is constructed first, so its hooks are in place before
    // any window starts. The window is destroyed first, before the hooks are reset.
    ErrorRecorder Recorder;
    TempDir Dir;
    std::unique_ptr<TQuarnelFRM> Window;
};

TEST_F(Workbench, StartsWithTheDesignedState) {
    Open();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Quarnel32 - unbenannt"));
    // 6 register and flag rows plus 32 memory cells. The cells are named 0 to 31, so row 37 (6 +
    // 31) is cell "31".
    EXPECT_EQ(Window->Values()->rowCount(), 6 + 32);
    EXPECT_EQ(Window->Values()->Name(37), QStringLiteral("31"));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("false"));
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("0"));
    EXPECT_EQ(States(), "1110");
    EXPECT_FALSE(Action("EditUndo1")->isEnabled());
    EXPECT_FALSE(Action("EditRedo1")->isEnabled());
    EXPECT_EQ(Window->PageControl()->currentIndex(), 0);
    EXPECT_EQ(Window->StatusPanel(0)->text(), QStringLiteral("Zeile: 0  Spalte: 0"));
    EXPECT_TRUE(Recorder.Errors.isEmpty());
}

TEST_F(Workbench, StartUpProblemsAreToldAndTheDefaultsUsed) {
    struct Case {
        const char* syntax;
        int rows;
        const char* message;
    };
    // StackSize=0 is accepted and leaves only the 6 register rows. A negative size or one too
    // large is reported once, and the default of 32 cells (38 rows) is used.
    const Case cases[] = {
        {"[GeneralSettings]\nStackSize=0\n", 6, nullptr},
        {"[GeneralSettings]\nStackSize=-4\n", 38, "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
        {"[GeneralSettings]\nStackSize=2147483647\n", 38, "ist zu gro\u00DF"},
    };
    for (const auto& c : cases) {
        Recorder.Errors.clear();
        Open(c.syntax);
        EXPECT_EQ(Window->Values()->rowCount(), c.rows) << c.syntax;
        if (c.message) {
            ASSERT_EQ(Recorder.Errors.size(), 1) << c.syntax;
            EXPECT_TRUE(Recorder.Errors[0].contains(QString::fromUtf8(c.message)))
                << Recorder.Errors[0].toStdString();
        } else {
            EXPECT_TRUE(Recorder.Errors.isEmpty());
        }
    }
    // A syntax file that cannot be read: a folder in its place.
    std::filesystem::create_directory(Dir.File("Ordner.ini"));
    Recorder.Errors.clear();
    // Constructed directly rather than through Open, because Open would replace the path with a
    // written file.
    Window = std::make_unique<TQuarnelFRM>(QString::fromStdString(Dir.File("Ordner.ini")));
    ASSERT_EQ(Recorder.Errors.size(), 1);
    EXPECT_TRUE(Recorder.Errors[0].contains(QStringLiteral("kann nicht gelesen werden")));
    // After an unreadable file, the mnemonics fall back to their defaults; for example, ReadInt is
    // "read".
    EXPECT_EQ(Window->Syntax().ReadInt, "read");
    EXPECT_EQ(Window->Values()->rowCount(), 38);
}

TEST_F(Workbench, RunOfAFailingProgramOnlyFillsTheErrorList) {
    Open();
    SetProgram(QStringLiteral("lade x\nend."));
    Action("StartRun1")->trigger();
    EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(
                            "Fehler [Zeile: 0] lade ist keine g\u00FCltige Operation oder x kein "
                            "passendes Argument.")});
    // A program that fails the syntax check never reaches the console page; the editor page stays
    // in front.
    EXPECT_EQ(Window->PageControl()->currentIndex(), 0);
    EXPECT_EQ(Window->Console()->toPlainText(), QString());
    EXPECT_EQ(States(), "1110");
}

TEST_F(Workbench, RunShowsTraceEndLineAndValues) {
    Open();
    SetProgram(QStringLiteral("data 5\nstor 2\nsub- 2\nend."));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("false"));
    Action("StartRun1")->trigger();
    EXPECT_EQ(Errors().last(), QStringLiteral("--- keine Syntax-Fehler gefunden ---"));
    EXPECT_EQ(Window->PageControl()->currentIndex(), 1);
    // Commands that set the accumulator log "<AC> = value" after a tab; stor 2 logs none.
    EXPECT_EQ(ConsoleLines(),
              (QStringList{QStringLiteral("0: data 5\t<AC> = 5"), QStringLiteral("1: stor 2"),
                           QStringLiteral("2: sub- 2\t<AC> = 0"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("0"));
    // The instruction pointer ends at 4, one past the "end." line at index 3.
    EXPECT_EQ(Row(QStringLiteral("InstructionPointer (EIP)")), QStringLiteral("4"));
    // The test expects "false" before any run but "True" and "False" after one.
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("True"));
    EXPECT_EQ(Row(QStringLiteral("SignFlag (SF)")), QStringLiteral("False"));
    EXPECT_EQ(Row(QStringLiteral("2")), QStringLiteral("5"));
    EXPECT_EQ(States(), "1110");

    // A second run starts with what the first left.
    SetProgram(QStringLiteral("add+ 2\nend."));
    Action("StartRun1")->trigger();
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("5"));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("False"));
}

TEST_F(Workbench, StepSequenceKeepsItsCopyAndEndsOnEnd) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Action("StartStep1")->trigger();
    EXPECT_TRUE(Window->Running());
    EXPECT_EQ(States(), "0011"); // paused between presses
    // Editing does not change the running copy, but the test checks the new text.
    SetProgram(QStringLiteral("data 7\ndata 8\nprint neu\nend."));
    Action("StartStep1")->trigger();
    EXPECT_EQ(ConsoleLines().last(), QStringLiteral("1: data 2\t<AC> = 2"));
    // The third press executes the end line of the copy taken at the first press, not of the
    // edited text.
    Action("StartStep1")->trigger(); // the old End line
    EXPECT_FALSE(Window->Running());
    EXPECT_EQ(States(), "1110");
    // mid(2) skips the two traced data lines, so only the end marker and the two empty tails are
    // compared.
    EXPECT_EQ(ConsoleLines().mid(2),
              (QStringList{QStringLiteral("--- Programmende ---"), QString(), QString()}));
    // A new sequence starts at line 0 of the current text.
    Action("StartStep1")->trigger();
    EXPECT_EQ(ConsoleLines().last(), QStringLiteral("0: data 7\t<AC> = 7"));
}

TEST_F(Workbench, StepAbortStepEndsTheSequenceWithoutACommand) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Action("StartStep1")->trigger();
    Action("StartAbort1")->trigger();
    EXPECT_EQ(States(), "0011");
    // After an abort inside a sequence, the next Step finishes it: data 2 is never traced.
    Action("StartStep1")->trigger();
    EXPECT_EQ(ConsoleLines(),
              (QStringList{QStringLiteral("0: data 1\t<AC> = 1"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(States(), "1110");
}

TEST_F(Workbench, RefusedStepInsideASequenceAndAPendingAbort) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Action("StartStep1")->trigger();
    Action("StartAbort1")->trigger();
    SetProgram(QStringLiteral("kaputt"));
    Action("StartStep1")->trigger();
    EXPECT_TRUE(Window->Running());
    // Running() stays true while the buttons already show the idle pattern; the refused step
    // changes neither.
    EXPECT_EQ(States(), "1110"); // step refused inside a sequence
    SetProgram(QStringLiteral("data 5\ndata 6\nend."));
    Action("StartRun1")->trigger();
    // The abort request is still pending: the run executes its first line only.
    EXPECT_EQ(ConsoleLines().mid(1),
              (QStringList{QStringLiteral("0: data 5\t<AC> = 5"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(States(), "1110");
}

TEST_F(Workbench, NumberPromptsAreAnsweredByTyping) {
    Open();
    SetProgram(QStringLiteral("read 0\nread 1\nlade 0\nadd+ 1\nend."));
    TypeWhenAsked({QStringLiteral("-12"), QStringLiteral("30")});
    Action("StartRun1")->trigger();
    // Each prompt line shows the typed answer. lade 0 loads -12 and add+ 1 adds cell 1's 30,
    // giving 18.
    EXPECT_EQ(ConsoleLines().mid(0, 4),
              (QStringList{QStringLiteral("Bitte geben Sie eine Zahl ein: -12"),
                           QStringLiteral("Bitte geben Sie eine Zahl ein: 30"),
                           QStringLiteral("2: lade 0\t<AC> = -12"),
                           QStringLiteral("3: add+ 1\t<AC> = 18")}));
    EXPECT_EQ(Row(QStringLiteral("1")), QStringLiteral("30"));
}

TEST_F(Workbench, AbortStopsAnEndlessLoopAndTheWindowStaysUsable) {
    Open();
    SetProgram(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend."));
    bool sawRunning = false;
    // Fires about 100 ms in, while the endless loop is still running. It checks that only Abort is
    // enabled, switches pages to show the window still handles input, and sends Ctrl+F2 to abort.
    QTimer::singleShot(100, Window.get(), [this, &sawRunning] {
        sawRunning = Window->Running() && States() == "0001";
        Action("AnsichtSwitchView1")->trigger(); // the window answers meanwhile
        QTest::keyClick(Window.get(), Qt::Key_F2, Qt::ControlModifier);
    });
    Action("StartRun1")->trigger();
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(Window->Running());
    EXPECT_EQ(States(), "1110");
    EXPECT_EQ(ConsoleLines().mid(ConsoleLines().size() - 3),
              (QStringList{QStringLiteral("--- Programmende ---"), QString(), QString()}));
    // The abort request is cleared once the run has ended, so the next run is not cut short.
    EXPECT_FALSE(Window->Interpreter().AbortRequested);
}

TEST_F(Workbench, ClosingDuringAPendingPromptEndsTheRunAndTheWindow) {
    Open();
    SetProgram(QStringLiteral("read 0\n:loop\ngoto :loop\nend."));
    // Closed once the prompt is really waiting.
    auto* poll = new QTimer(Window.get());
    // Polls until the console is waiting for a number, then closes the window in the middle of
    // that prompt.
    QObject::connect(poll, &QTimer::timeout, Window.get(), [this, poll] {
        if (Window->Console()->InputMode == 2) {
            poll->stop();
            Window->close();
        }
    });
    poll->start(5);
    Action("StartRun1")->trigger();
    // Lets the close finish before the run and visibility are checked.
    QApplication::processEvents();
    EXPECT_FALSE(Window->Running());
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Workbench, KeysReachTheirActionsOnlyWhenEnabled) {
    Open();
    SetProgram(QStringLiteral("data 3\nend."));
    Window->CodeEditor()->setFocus();
    // Ctrl+F2 while Abort is disabled does nothing.
    QTest::keyClick(Window->CodeEditor(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(Window->Interpreter().AbortRequested);
    // F12 from inside the editor switches pages though no menu shows it.
    QTest::keyClick(Window->CodeEditor(), Qt::Key_F12);
    EXPECT_EQ(Window->PageControl()->currentIndex(), 1);
    QTest::keyClick(Window->Console(), Qt::Key_F12);
    EXPECT_EQ(Window->PageControl()->currentIndex(), 0);
    // F9 from the editor runs the program.
    Window->CodeEditor()->setFocus();
    QTest::keyClick(Window->CodeEditor(), Qt::Key_F9);
    EXPECT_EQ(ConsoleLines().first(), QStringLiteral("0: data 3\t<AC> = 3"));
}

TEST_F(Workbench, StandardEditActionsFollowTheFocusedControl) {
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("lade 1"));
    // Four characters in the order Cut, Copy, Paste, Delete.
    auto states = [this] {
        std::string s;
        for (const char* name : {"EditCut1", "EditCopy1", "EditPaste1", "EditDelete1"}) {
            s += Action(name)->isEnabled() ? '1' : '0';
        }
        return s;
    };
    Window->CodeEditor()->setFocus();
    SetProgram(QStringLiteral("data 1"));
    Window->CodeEditor()->setSelection(0, 0, 0, 0);
    // With no selection but text on the clipboard, only Paste is enabled.
    EXPECT_EQ(states(), "0010");
    // Selects the first four characters, "data", which enables every edit action.
    Window->CodeEditor()->setSelection(0, 0, 0, 4);
    EXPECT_EQ(states(), "1111");
    Action("EditCut1")->trigger();
    EXPECT_EQ(Window->CodeEditor()->text(), QStringLiteral(" 1"));
    Action("EditPaste1")->trigger(); // what was cut
    EXPECT_EQ(Window->CodeEditor()->text(), QStringLiteral("data 1"));

    // The read-only console without a selection: nothing to cut, copy,
    // paste or delete.
    Action("StartRun1")->trigger();
    Window->Console()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Window->Console());
    EXPECT_EQ(states(), "0000");
}

TEST_F(Workbench, ClearConsoleAndInfoDialog) {
    Open("[BasicOperators]\nReadInt=LIES\n");
    SetProgram(QStringLiteral("data 1\nend."));
    Action("StartRun1")->trigger();
    EXPECT_FALSE(Window->Console()->toPlainText().isEmpty());
    Action("StartClearConsole1")->trigger();
    EXPECT_EQ(Window->Console()->toPlainText(), QString());

    QString shown;
    // The zero-delay timer runs only once control is back in an event loop, after ShowSyntax has
    // filled the dialog. It then reads the mnemonics text and accepts, so the test does not wait
    // on the dialog.
    TQuarnelFRM::ShowAbout = [&shown](TAboutFRM& dialog, const TSyntax& syntax) {
        QTimer::singleShot(0, &dialog, [&dialog, &shown] {
            shown = dialog.findChild<QPlainTextEdit*>(QStringLiteral("MnemonicsM"))->toPlainText();
            dialog.accept();
        });
        dialog.ShowSyntax(&syntax);
    };
    Action("HelpInfo1")->trigger();
    // The run parsed commands, so the configured capitals are lower-cased.
    EXPECT_TRUE(shown.contains(QStringLiteral("\nlies N --> Zahl von Console lesen")))
        << shown.toStdString();
}

} // namespace
} // namespace quarnel
