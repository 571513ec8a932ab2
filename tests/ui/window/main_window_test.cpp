// The main window with its real widgets: start-up, the value list, the keys
// of the actions, the standard edit actions, clearing the console and the
// Info dialog.

#include "scoped_environment.h"
#include "workbench_fixture.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolTip>

#include <filesystem>

namespace quarnel {
namespace {

using test::Workbench;
// Suites are named after the room they test; the fixture is the whole window.
using MainWindow = Workbench;
using ValueList = Workbench;

// Drives a real main window through the shared Workbench fixture: each test opens a window,
// optionally from syntax-file text, or constructs a TMainWindow itself, then acts through actions,
// keys and synthetic events and reads back widgets, the value model, the status panels and the
// error recorder. Recorder.Errors gathers start-up problems and is cleared before each case that
// counts them. Replacing Window gives each case a fresh window. At start the value list holds 38
// rows whose last row is named "31", the flags read false, the accumulator 0, and no start-up
// error is recorded.
TEST_F(MainWindow, StartsWithTheDesignedState) {
    Open();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Quarnel32 - unbenannt"));
    EXPECT_EQ(Window->ValueModel()->rowCount(), 6 + 32);
    EXPECT_EQ(Window->ValueModel()->Name(37), QStringLiteral("31"));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("false"));
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("0"));
    EXPECT_EQ(States(), "1110");
    EXPECT_FALSE(Action("Undo")->isEnabled());
    EXPECT_FALSE(Action("Redo")->isEnabled());
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    EXPECT_EQ(Window->StatusPanel(0)->text(), QStringLiteral("Zeile: 0  Spalte: 0"));
    EXPECT_TRUE(Recorder.Errors.isEmpty());
}

// Each case pairs a StackSize with the row count that must result: 0 gives 6 rows and no error,
// while -4 and 2147483647 are each reported once and fall back to the 38 rows of the default size.
TEST_F(MainWindow, StartUpProblemsAreToldAndTheDefaultsUsed) {
    struct Case {
        const char* syntax;
        int rows;
        const char* message;
    };
    const Case cases[] = {
        {"[GeneralSettings]\nStackSize=0\n", 6, nullptr},
        {"[GeneralSettings]\nStackSize=-4\n", 38, "Die Stack-Gr\u00F6\u00DFe -4 ist ung\u00FCltig"},
        {"[GeneralSettings]\nStackSize=2147483647\n", 38, "ist zu gro\u00DF"},
    };
    for (const auto& c : cases) {
        Recorder.Errors.clear();
        Open(c.syntax);
        EXPECT_EQ(Window->ValueModel()->rowCount(), c.rows) << c.syntax;
        if (c.message) {
            // Exactly one error per bad value, so one problem is never reported twice.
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
    // Built directly with the folder's path, the window must report the unreadable file once and
    // still start with built-in defaults: ReadInt stays "read" and the value list keeps its 38
    // rows.
    Window = std::make_unique<TMainWindow>(QString::fromStdString(Dir.File("Ordner.ini")));
    ASSERT_EQ(Recorder.Errors.size(), 1);
    EXPECT_TRUE(Recorder.Errors[0].contains(QStringLiteral("kann nicht gelesen werden")));
    EXPECT_EQ(Window->Syntax().ReadInt, "read");
    EXPECT_EQ(Window->ValueModel()->rowCount(), 38);
}

TEST_F(MainWindow, StatusBarNamesTheSyntaxFileInEffect) {
    // Looked up anew on each call, so it always reads the label of the window currently held in
    // Window.
    auto note = [this] {
        return Window->findChild<QLabel*>(QStringLiteral("SyntaxSourcePanel"))->text();
    };
    // Nothing lies beside the test program, so the lookup reaches the user's
    // config folder.
    std::filesystem::create_directories(Dir.Path / "config" / "quarnel32");
    const std::string userFile =
        Dir.Write("config/quarnel32/Syntax.ini", "[BasicOperators]\nReadInt=lies\n");
    test::ScopedEnvironment env;
    // Pointing XDG_CONFIG_HOME at the temporary folder makes the user file written above the one
    // the lookup finds.
    env.Set("XDG_CONFIG_HOME", (Dir.Path / "config").c_str());
    // No path is given, so the window searches for its syntax file instead of opening a named one.
    Window = std::make_unique<TMainWindow>();
    EXPECT_EQ(Window->Syntax().ReadInt, "lies");
    EXPECT_EQ(note(), QStringLiteral("Befehlssatz aus ") + QString::fromStdString(userFile));
    // The step-count panel stays empty until a run has counted steps.
    EXPECT_EQ(Window->StatusPanel(3)->text(), QString());

    Open("[BasicOperators]\nReadInt=r\n");
    EXPECT_EQ(note(),
              QStringLiteral("Befehlssatz aus ") + QString::fromStdString(Dir.File("Syntax.ini")));

    Open(); // a named file that does not exist
    EXPECT_EQ(note(),
              QStringLiteral("Befehlssatz: eingebaute Standardwerte (keine Syntax.ini gefunden)"));

    std::filesystem::create_directory(Dir.File("Ordner.ini"));
    Window = std::make_unique<TMainWindow>(QString::fromStdString(Dir.File("Ordner.ini")));
    EXPECT_EQ(note(), QStringLiteral("Befehlssatz: eingebaute Standardwerte (%1 nicht lesbar)")
                          .arg(QString::fromStdString(Dir.File("Ordner.ini"))));
    // The folder case both names the unreadable path in the panel and appends the same error text
    // as at start-up, checked as the most recent entry.
    EXPECT_TRUE(Recorder.Errors.last().contains(QStringLiteral("kann nicht gelesen werden")));
}

TEST_F(MainWindow, KeysReachTheirActionsOnlyWhenEnabled) {
    Open();
    SetProgram(QStringLiteral("data 3\nend."));
    Window->Editor()->setFocus();
    // Ctrl+F2 while Abort is disabled does nothing.
    QTest::keyClick(Window->Editor(), Qt::Key_F2, Qt::ControlModifier);
    // No pending abort shows the disabled action did not fire.
    EXPECT_FALSE(Window->Interpreter().AbortPending());
    // F12 from inside the editor switches pages though no menu shows it.
    QTest::keyClick(Window->Editor(), Qt::Key_F12);
    EXPECT_EQ(Window->Pages()->currentIndex(), 1);
    QTest::keyClick(Window->Console(), Qt::Key_F12);
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    // F9 from the editor runs the program.
    Window->Editor()->setFocus();
    QTest::keyClick(Window->Editor(), Qt::Key_F9);
    EXPECT_EQ(ConsoleLines().first(), QStringLiteral("0: data 3\t<AC> = 3"));
}

TEST_F(MainWindow, OneAcceleratorLetterPerItemInEveryMenu) {
    Open();
    // The editor's context menu is walked too, though the menu bar does not hold it.
    QList<QMenu*> menus{Window->findChild<QMenu*>(QStringLiteral("EditorMenu"))};
    QStringList top;
    for (QAction* action : Window->menuBar()->actions()) {
        top << action->text();
        menus << action->menu();
    }
    // Indexing against a size that grows lets submenus appended during the walk be visited as
    // well, at any depth.
    for (int i = 0; i < menus.size(); ++i) { // submenus join the walk
        for (QAction* action : menus[i]->actions()) {
            if (action->menu()) {
                menus << action->menu();
            }
        }
    }
    auto clashes = [](const QStringList& captions) {
        QMap<int, QString> byKey;
        QStringList found;
        for (const QString& caption : captions) {
            // A caption without an ampersand gets key 0, which the clash test ignores, so any
            // number of unmarked items never collide.
            const int key = QKeySequence::mnemonic(caption).toString().isEmpty()
                                ? 0
                                : QKeySequence::mnemonic(caption)[0].toCombined();
            if (key && byKey.contains(key)) {
                found << byKey[key] + QStringLiteral(" / ") + caption;
            }
            // The newest caption replaces the stored one, so a third item on the same letter is
            // reported against the second.
            byKey[key] = caption;
        }
        return found.join(QStringLiteral(", ")).toStdString();
    };
    EXPECT_EQ(clashes(top), "");
    for (QMenu* menu : menus) {
        // A menu-bar action without a menu would have added a null entry, which this assertion
        // stops before it is dereferenced.
        ASSERT_NE(menu, nullptr);
        QStringList captions;
        for (QAction* action : menu->actions()) {
            captions << action->text();
        }
        EXPECT_EQ(clashes(captions), "") << menu->title().toStdString();
    }
}

TEST_F(MainWindow, DesktopKeysForSaveAsAndClosing) {
    Open();
    // Each key belongs to one command.
    QMap<QString, QString> owners;
    // owners maps each shortcut's text to the action that claimed it first; a second claimant
    // fails with both names.
    for (QAction* action : Window->Actions().All()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString name = key.toString();
            EXPECT_FALSE(owners.contains(name))
                << name.toStdString() << ": " << owners[name].toStdString() << " and "
                << action->objectName().toStdString();
            owners[name] = action->objectName();
        }
    }
    EXPECT_EQ(owners.value(QStringLiteral("Ctrl+Shift+S")), QStringLiteral("SaveAs"));

    QString dialogShown;
    // The key press blocks while the modal dialog runs, so this timer, owned by the window, polls
    // every 20 ms, records the first modal dialog's name, stops itself and rejects it so the press
    // returns.
    auto* timer = new QTimer(Window.get());
    QObject::connect(timer, &QTimer::timeout, Window.get(), [&dialogShown, timer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            dialogShown = dialog->objectName();
            dialog->reject();
        }
    });
    timer->start(20);
    QTest::keyClick(Window->Editor(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogShown, QStringLiteral("SaveDialog"));

    // Ctrl+Q and Ctrl+W close the window, from the editor and the console,
    // after the save question.
    const struct {
        Qt::Key Key;
        bool FromConsole;
    } cases[] = {{Qt::Key_Q, false}, {Qt::Key_W, false}, {Qt::Key_W, true}};
    // Each case opens a fresh window, since the previous one was closed.
    for (const auto& c : cases) {
        Open();
        SetProgram(QStringLiteral("end."));
        QWidget* target = Window->Editor();
        if (c.FromConsole) {
            Window->Pages()->setCurrentIndex(1);
            target = Window->Console();
        }
        target->setFocus();
        QTest::keyClick(target, c.Key, Qt::ControlModifier);
        EXPECT_FALSE(Window->isVisible()) << "Ctrl+" << char(c.Key);
    }
}

TEST_F(MainWindow, StandardEditActionsFollowTheFocusedControl) {
    Open();
    QGuiApplication::clipboard()->setText(QStringLiteral("lade 1"));
    // The string reads Cut, Copy, Paste, Delete in that order; "0010" means only Paste is enabled,
    // because the clipboard holds text but nothing is selected.
    auto states = [this] {
        std::string s;
        for (const char* name : {"Cut", "Copy", "Paste", "Delete"}) {
            s += Action(name)->isEnabled() ? '1' : '0';
        }
        return s;
    };
    Window->Editor()->setFocus();
    SetProgram(QStringLiteral("data 1"));
    Window->Editor()->setSelection(0, 0, 0, 0);
    EXPECT_EQ(states(), "0010");
    Window->Editor()->setSelection(0, 0, 0, 4);
    EXPECT_EQ(states(), "1111");
    Do("Cut");
    // Cutting the selected "data" leaves " 1", and pasting at the caret puts it back in front.
    EXPECT_EQ(Window->Editor()->text(), QStringLiteral(" 1"));
    Do("Paste"); // what was cut
    EXPECT_EQ(Window->Editor()->text(), QStringLiteral("data 1"));

    // The read-only console without a selection: nothing to cut, copy,
    // paste or delete.
    Do("Run");
    Window->Console()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Window->Console());
    EXPECT_EQ(states(), "0000");
    // Without a caret where nothing can be typed.
    EXPECT_EQ(Window->Console()->cursorWidth(), 0);

    // A prompt makes the console writable: Paste is there before any key.
    SetProgram(QStringLiteral("read 0\nend."));
    Do("Run"); // returns with the prompt waiting
    ASSERT_TRUE(Window->Console()->ReadPending());
    EXPECT_EQ(states(), "0010");
    EXPECT_EQ(Window->Console()->cursorWidth(), 1);
    // Answering the prompt lets the run finish, so no read is left waiting when the test ends.
    QTest::keyClick(Window->Console(), Qt::Key_Return);
    Settle();
}

TEST_F(MainWindow, ClearConsoleAndInfoDialog) {
    Open("[BasicOperators]\nReadInt=LIES\n");
    SetProgram(QStringLiteral("data 1\nend."));
    Do("Run");
    EXPECT_FALSE(Window->Console()->toPlainText().isEmpty());
    Do("ClearConsole");
    EXPECT_EQ(Window->Console()->toPlainText(), QString());

    QString shown;
    // The replacement hook queues, on the dialog itself, a zero-delay call that copies the
    // mnemonics text and accepts the dialog once events are processed, so the test never waits on
    // a user.
    TMainWindow::ShowAbout = [&shown](TAboutDialog& dialog, const TSyntax& syntax) {
        QTimer::singleShot(0, &dialog, [&dialog, &shown] {
            shown =
                dialog.findChild<QPlainTextEdit*>(QStringLiteral("MnemonicsText"))->toPlainText();
            dialog.accept();
        });
        dialog.ShowSyntax(&syntax);
    };
    Do("About");
    // The run parsed commands, so the configured capitals are lower-cased.
    EXPECT_TRUE(shown.contains(QStringLiteral("\nlies N --> Zahl von Console lesen")))
        << shown.toStdString();
}

// Only toolbar buttons with a hint may show a tip: Cut and Run must, Redo and Abort must not.
TEST_F(MainWindow, ToolTipsOnlyWhereThereIsAHint) {
    Open();
    auto* toolBar = Window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(toolBar, nullptr);
    for (const auto& [name, tip] :
         {std::pair{"Cut", true}, {"Run", true}, {"Redo", false}, {"Abort", false}}) {
        QWidget* button = toolBar->widgetForAction(Action(name));
        ASSERT_NE(button, nullptr) << name;
        QToolTip::hideText(); // takes a moment to go
        // Up to five seconds for an earlier tip to vanish, so what is visible afterwards comes
        // from this help event alone.
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        // A tooltip request at a point inside the button, as the mouse resting there would send.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::isVisible(), tip) << name;
    }
    QToolTip::hideText();
}

TEST_F(MainWindow, StatusPanelsReadTheirTextsToScreenReaders) {
    Open();
    SetProgram(QStringLiteral("lade 1\nend."));
    Window->Editor()->setCursorPosition(1, 2);
    QApplication::processEvents();
    QAccessibleInterface* position = QAccessible::queryAccessibleInterface(Window->StatusPanel(0));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text(QAccessible::Name), QStringLiteral("Zeile: 1  Spalte: 2"));
    EXPECT_EQ(position->text(QAccessible::Description), QStringLiteral("Position"));
}

TEST_F(ValueList, ValueListNamesAreAFixedColumnAndEverythingFits) {
    Open();
    TValueModel* model = Window->ValueModel();
    const QModelIndex name = model->index(0, 0);
    // The name column cannot be selected and is painted in the palette's button colour, unlike the
    // value column.
    EXPECT_FALSE(model->flags(name).testFlag(Qt::ItemIsSelectable));
    EXPECT_TRUE(model->flags(model->index(0, 1)).testFlag(Qt::ItemIsSelectable));
    EXPECT_EQ(model->data(name, Qt::BackgroundRole).value<QBrush>().color(),
              QGuiApplication::palette().color(QPalette::Button));
    // The value view lives on the second page; showing it and processing events lets the columns
    // be laid out before they are measured.
    Window->Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    TValueView* view = Window->ValueView();
    const QFontMetrics metrics = view->fontMetrics();
    // The name column must fit the longest register name and the value column the widest decimal
    // value, so no horizontal scroll bar is needed.
    EXPECT_GE(view->columnWidth(0),
              metrics.horizontalAdvance(QStringLiteral("InstructionPointer (EIP)")));
    EXPECT_GE(view->columnWidth(1), metrics.horizontalAdvance(QStringLiteral("-2147483648")));
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

} // namespace
} // namespace quarnel
