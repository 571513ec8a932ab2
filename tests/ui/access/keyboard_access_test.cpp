// The workbench without a mouse and without sight: what the run tells, where
// the focus keys lead, what the value list reads, and that every action can
// be reached from the keyboard.

#include "../window/workbench_fixture.h"

#include "access/announcer.h"
#include "access/workbench_access.h"
#include "exercise/exercise_page.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

#include <set>

namespace quarnel {
namespace {

using test::Workbench;

// Fixture for the keyboard and screen-reader tests: OpenWith loads a program into a fresh window,
// and Heard drains the sentences the announcer has sent since the last call.
class Access : public Workbench {
protected:
    void OpenWith(const QString& program) {
        Open();
        SetProgram(program);
        // The spy is made only after SetProgram, so nothing said while the window opened or took
        // the program is counted. It is made anew for each call, so sentences left over from an
        // earlier case are dropped with the old spy.
        Told = std::make_unique<QSignalSpy>(&Window->Access().Announcer(), &TAnnouncer::announced);
    }
    // The sentences wait for the command to return and for one another.
    QStringList Heard() {
        // A fixed ten rounds of event processing, not a wait on a signal. A sentence queued behind
        // more rounds stays in the spy and is returned by the next call instead.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
        }
        QStringList sentences;
        for (const QList<QVariant>& call : *Told) {
            sentences << call.at(0).toString();
        }
        // Clearing the spy makes each call return only what was said since the previous call,
        // which is how the tests tie sentences to the action that caused them.
        Told->clear();
        return sentences;
    }
    std::unique_ptr<QSignalSpy> Told;
};

// A counting loop of some thousand steps, long enough that a fast run of it is told only by its
// end sentence with the step count.
const QString kCountdown = QStringLiteral(
    "data 2000\nstor 0\ndata 1\nstor 1\nlade 0\n:schleife\nsub- 1\ngo.p :schleife\nend.");

// Each case opens its program anew, places the caret, takes its actions in order and compares all
// sentences heard. Tempo1 makes every executed line a sentence; Tempo2 leaves only the end.
TEST_F(Access, RunIsToldAtItsStopsAndAtASlowTempoLineByLine) {
    struct Case {
        const char* Name;
        QString Program;
        std::vector<const char*> Actions;
        QStringList Expected;
        int CaretLine = 0;
    };
    const Case cases[] = {
        {"a fast run says nothing but its end",
         kCountdown,
         {"Run"},
         {QStringLiteral("Programmende nach 4007 Schritten.")}},
        {"at 1 command per second each line",
         QStringLiteral("data 1\ndata 2\nend."),
         {"Tempo1", "Run"},
         {QStringLiteral("Zeile 0: data 1. Akkumulator 1."),
          QStringLiteral("Zeile 1: data 2. Akkumulator 2."),
          QStringLiteral("Programmende nach 2 Schritten.")}},
        {"at 2 commands per second only the end",
         QStringLiteral("data 1\ndata 2\nend."),
         {"Tempo2", "Run"},
         {QStringLiteral("Programmende nach 2 Schritten.")}},
        {"a refused run is no end",
         QStringLiteral("lade x\nend."),
         {"Run"},
         {QStringLiteral("Syntaxtest: 1 Fehler, erster in Zeile 0.")}},
        {"a passed test is told when asked for",
         QStringLiteral("data 1\nend."),
         {"CheckSyntax"},
         {QStringLiteral("Syntaxtest: keine Fehler.")}},
        {"a step back says where it stands",
         QStringLiteral("data 1\ndata 2\nend."),
         {"Step", "Step", "StepBack"},
         {QStringLiteral("Angehalten vor Zeile 1: data 2. Akkumulator 1."),
          QStringLiteral("Angehalten vor Zeile 2: end. Akkumulator 2."),
          QStringLiteral("Zurück vor Zeile 1: data 2. Akkumulator 1.")}},
        {"Bis Cursor ausführen from the start",
         QStringLiteral("data 1\ndata 2\nend."),
         {"RunToCursor"},
         {QStringLiteral("Angehalten vor Zeile 2: end. Akkumulator 2.")},
         2},
        {"the caret's place",
         QStringLiteral("data 1\nend."),
         {"ReadPosition"},
         {QStringLiteral("Zeile 0, Spalte 0.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenWith(c.Program);
        // The caret goes in place before any action because RunToCursor stops before the caret's
        // line. Column 0 is what ReadPosition is expected to read back.
        Window->Editor()->setCursorPosition(c.CaretLine, 0);
        QStringList heard;
        for (const char* action : c.Actions) {
            Do(action);
            // Sentences are collected after every action rather than once at the end, so the three
            // step sentences arrive in the order the steps were taken.
            heard << Heard();
        }
        EXPECT_EQ(heard, c.Expected);
    }
}

TEST_F(Access, PromptIsToldWhileItWaitsAndNotWhenAnswered) {
    OpenWith(QStringLiteral("read 0\nend."));
    // Do returns while the read still waits, so only the prompt sentence is heard. After "7" and
    // Enter, Settle lets the run finish, and its one step gives the singular "Schritt".
    Do("Run"); // returns with the prompt waiting
    ASSERT_TRUE(Window->Console()->ReadPending());
    EXPECT_EQ(Heard(), QStringList{QStringLiteral("Eingabe erwartet.")});
    QTest::keyClicks(Window->Console(), QStringLiteral("7"));
    QTest::keyClick(Window->Console(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(Heard(), QStringList{QStringLiteral("Programmende nach 1 Schritt.")});
}

TEST_F(Access, FocusKeysReachEachPartAndCtrl1LeadsBack) {
    OpenWith(QStringLiteral("data 1\nend."));
    struct Case {
        QKeySequence Key;
        QWidget* Target;
    };
    const Case cases[] = {
        {QKeySequence(QStringLiteral("Ctrl+2")), Window->Console()},
        {QKeySequence(QStringLiteral("Ctrl+3")), Window->ValueView()},
        {QKeySequence(QStringLiteral("Ctrl+4")), Window->ErrorList()},
        {QKeySequence(QStringLiteral("Ctrl+5")), Window->TestPage()->Cases()},
    };
    // Both layouts are tried because the parts sit elsewhere in each. Every key must focus its
    // target and show it. Ctrl+1 after each key brings the focus back, so the next key is always
    // sent from the editor.
    for (const bool sideBySide : {false, true}) {
        Action(sideBySide ? "SideBySideLayout" : "PagesLayout")->trigger();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Target->objectName().toStdString() +
                         (sideBySide ? " nebeneinander" : ""));
            QTest::keySequence(QApplication::focusWidget(), c.Key);
            EXPECT_EQ(QApplication::focusWidget(), c.Target);
            EXPECT_TRUE(c.Target->isVisible());
            QTest::keySequence(QApplication::focusWidget(), QKeySequence(QStringLiteral("Ctrl+1")));
            EXPECT_EQ(QApplication::focusWidget(), Window->Editor());
            EXPECT_TRUE(Window->Editor()->isVisible());
        }
    }
}

TEST_F(Access, ValueRowsReadNameValueAndWhetherTheStepChangedThem) {
    OpenWith(QStringLiteral("data 5\nstor 0\nend."));
    Action("Step")->trigger();
    // After two steps the instruction pointer is 2 and cell 0 holds 5. The accumulator keeps 5
    // through stor, so its row lacks "geändert", and cell 1, never written, reads 0.
    Action("Step")->trigger(); // stor 0: cell 0 changes, the accumulator does not
    TValueModel* values = Window->ValueModel();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Window->ValueView());
    ASSERT_NE(view, nullptr);
    QAccessibleTableInterface* table = view->tableInterface();
    ASSERT_NE(table, nullptr);
    struct Case {
        int Row;
        const char* Expected;
    };
    const Case cases[] = {
        {TValueModel::kAccumulatorRow, "Akkumulator (EAX) 5"},
        {TValueModel::kInstructionPointerRow, "InstructionPointer (EIP) 2, geändert"},
        {TValueModel::kFirstCellRow, "Zelle 0 5, geändert"},
        {TValueModel::kFirstCellRow + 1, "Zelle 1 0"},
    };
    for (const Case& c : cases) {
        // Every column of a row must give the whole row's name, so a reader hears name, value and
        // change from whichever cell it lands on.
        for (int column = 0; column < values->columnCount(); ++column) {
            QAccessibleInterface* cell = table->cellAt(c.Row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.Expected))
                << c.Row << "/" << column;
        }
    }
    // The summary key reads the same change.
    EXPECT_EQ(
        Window->Access().ValueSummary(),
        QStringLiteral("Akkumulator 5, Befehlszeiger 2, Zero falsch, Sign falsch, Zelle 0: 5."));
}

// Where an action stands in the menu bar: its menu and the item that shows
// it (the action itself or the menu's own item for it).
struct TMenuPlace {
    QMenu* Menu = nullptr;
    QAction* Item = nullptr;
};

// Searches only the items of each top-level menu, not submenus. A match is the action itself or an
// item named after it with "MenuItem" appended. An empty place means no menu was found.
TMenuPlace FindInMenus(QMenuBar* bar, QAction* action) {
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        // Top-level entries without a menu give an empty list, so they are skipped.
        for (QAction* item : menu ? menu->actions() : QList<QAction*>{}) {
            if (item == action || item->objectName() == action->objectName() + "MenuItem") {
                return {menu, item};
            }
        }
    }
    return {};
}

// The letter after "&" in a caption.
QChar Accelerator(const QString& caption) {
    const int at = caption.indexOf(QLatin1Char('&'));
    // Only the first "&" counts. "&Datei" gives 'D', and a caption without "&" or ending in one
    // gives a null QChar.
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toUpper() : QChar();
}

// The run actions follow the run's state (Fortsetzen only when paused);
// here each is to be reached by its keys, whatever it would do.
void FocusEditorKeepingEnabled(TMainWindow& window, QAction* action) {
    window.Editor()->setFocus();
    // Focus first, then enable: the editing actions take the editor's state again when the focus
    // returns to it, which could disable the action just enabled.
    action->setEnabled(true);
}

TEST_F(Access, EveryActionIsReachedByItsKeysOrItsMenuWithoutAMouse) {
    Open();

    // Every editing action has something to do: typed text, part of it
    // undone, all text selected, text on the clipboard. They follow the
    // editor's state whenever the focus comes back to it.
    TCodeEditor* editor = Window->Editor();
    editor->setFocus();
    for (const QString& typed : {QStringLiteral("data 1\r"), QStringLiteral("end.")}) {
        // Each typed piece is its own undo step, so the single undo below removes only "end." and
        // leaves both undo and redo available.
        editor->beginUndoAction();
        QTest::keyClicks(editor, typed);
        editor->endUndoAction();
    }
    editor->undo();
    ASSERT_TRUE(editor->isUndoAvailable());
    ASSERT_TRUE(editor->isRedoAvailable());
    // A selection and clipboard text give cut, copy and paste something to act on.
    editor->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("data 2"));
    // This lambda hides the free function of the same name, so the calls below pass only the
    // action and reach the window through the fixture.
    const auto FocusEditorKeepingEnabled = [this](QAction* action) {
        quarnel::FocusEditorKeepingEnabled(*Window, action);
    };
    // Each action only counts how it was reached; none of them does its work.
    std::map<QAction*, int> triggered;
    for (QAction* action : Window->Actions().All()) {
        // The real slots are cut off so no action opens a dialog or starts a run; each is enabled
        // and only counts its triggers.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, action,
                         [&triggered, action] { ++triggered[action]; });
    }
    QMenuBar* bar = Window->menuBar();
    for (QAction* action : Window->Actions().All()) {
        const std::string name = action->objectName().toStdString();
        for (const QKeySequence& key : action->shortcuts()) {
            // Clearing the map before each key lets its size show how many different actions the
            // key reached; exactly one, this action, is required.
            triggered.clear();
            FocusEditorKeepingEnabled(action);
            QTest::keySequence(Window->Editor(), key);
            EXPECT_EQ(triggered[action], 1) << name << " " << key.toString().toStdString();
            EXPECT_EQ(triggered.size(), 1u) << name << ": the key reached other actions too";
        }
        const TMenuPlace place = FindInMenus(bar, action);
        // An action found in no menu must have at least one key, or it could not be reached from
        // the keyboard at all.
        if (!place.Menu) {
            EXPECT_FALSE(action->shortcuts().isEmpty()) << name << " is in no menu and has no key";
            continue;
        }
        // The menu by Alt and its letter, the item by the arrow keys, Enter.
        triggered.clear();
        FocusEditorKeepingEnabled(action);
        const QChar letter = Accelerator(place.Menu->title());
        ASSERT_FALSE(letter.isNull()) << place.Menu->title().toStdString();
        // Alt with the title's marked letter must open exactly this menu as the active popup.
        QTest::keyClick(Window->Editor(), letter.toLatin1(), Qt::AltModifier);
        ASSERT_EQ(QApplication::activePopupWidget(), place.Menu) << name;
        // Bounded at 40 presses, so an item that is never reached ends the loop and fails the
        // check below instead of hanging the test.
        for (int i = 0; i < 40 && place.Menu->activeAction() != place.Item; ++i) {
            QTest::keyClick(place.Menu, Qt::Key_Down);
        }
        EXPECT_EQ(place.Menu->activeAction(), place.Item) << name;
        QTest::keyClick(place.Menu, Qt::Key_Return);
        EXPECT_EQ(triggered[action], 1) << name << " from its menu";
        // A menu still open after Enter would take the following keys, so it is closed to keep the
        // remaining actions testable.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ADD_FAILURE() << name << ": the menu stayed open";
            popup->close();
        }
    }
}

} // namespace
} // namespace quarnel
