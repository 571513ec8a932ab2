// Watching a program run on the real widgets: breakpoints, the executing
// line, Fortsetzen, Bis Cursor ausführen, Anhalten, the changed values, the
// step count and the number formats.
//
// Each scenario is a list of moves, each with what must hold after it. A
// move is one word and an argument; a check names only what it is about:
//   state=paused mark=7 AC=2 c0=3 steps=6 changed=AC,IP,c0 breaks=4,7
// mark is the editor line of the executing mark (-1: none), cN cell N,
// changed the highlighted rows, refused the line a breakpoint was refused on.
// After every move, and before the first, every run command must be enabled
// exactly as kAllowed says for the state the window is in.

#include "../window/workbench_fixture.h"

#include "common/colour_scheme.h"
#include "editor/run_marks.h"
#include "window/status_panels.h"

#include <QMainWindow>
#include <QStatusBar>

#include <climits>

namespace quarnel {
namespace {

using test::Workbench;
// Suites are named after the room they test; the fixture is the whole window.
using RunMarks = Workbench;
using ValueList = Workbench;

struct Move {
    const char* Do;     // "run", "break 7", "insert 0 text", ...
    const char* Expect; // checks after the move, "" for none
};

struct Scenario {
    const char* Name;
    const char* Program;
    std::vector<Move> Moves;
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.Name; }
};

// Lines: 0 data 3, 1 stor 0, 2 data 1, 3 stor 1, 4 :loop, 5 lade 0,
// 6 sub- 1, 7 stor 0, 8 go.0 :done, 9 goto :loop, 10 :done, 11 end.
constexpr const char* kCountDown =
    "data 3\nstor 0\ndata 1\nstor 1\n:loop\nlade 0\nsub- 1\nstor 0\ngo.0 :done\n"
    "goto :loop\n:done\nend.";

const Scenario kScenarios[] = {
    {"BreakpointInALoopStopsEveryPass",
     kCountDown,
     {{"break 7", "breaks=7"},
      {"run", "state=paused mark=7 AC=2 c0=3 steps=6 changed=AC,IP,c0,c1"},
      // Since the last pause only the accumulator and cell 0 changed.
      {"continue", "state=paused mark=7 AC=1 c0=2 steps=11 changed=AC,c0"},
      {"continue", "state=paused mark=7 AC=0 c0=1 ZF=True"},
      {"continue", "state=ended mark=-1 c0=0 steps=18 changed="},
      {"run", "state=paused mark=7 AC=2 c0=3"}, // a new run stops again
      {"abort", "state=paused"},
      // An abort marks the line that would have run next.
      {"step", "state=ended mark=7 AC=2 c0=3"}}},
    {"BreakpointsOnlyOnLinesWithACommand",
     "data 1\n\n   ; note\n:here\nend.",
     {{"break 1", "breaks= refused=1"},
      {"break 2", "breaks= refused=2"},
      {"break 3", "breaks= refused=3"},
      {"break 4", "breaks=4"},
      {"click 0", "breaks=0,4"},
      {"click 4", "breaks=0"}}},
    {"BreakpointMovesWithInsertedLines",
     "data 1\ndata 2\ndata 3\nend.",
     {{"break 2", "breaks=2"},
      {"insert 0 data 9\n\n", "breaks=4"},
      {"run", "state=paused mark=4 AC=2"},
      {"continue", "state=ended AC=3"}}},
    {"RunToCursorPastAReadPrompt",
     "read 0\nlade 0\nadd+ 0\nstor 1\nend.",
     {{"type 21", ""},
      {"cursor 3", ""},
      {"tocursor", "state=paused mark=3 AC=42 c0=21 c1=0"},
      {"cursor 4", ""},
      {"tocursor", "state=paused mark=4 c1=42 changed=IP,c1"},
      {"continue", "state=ended mark=-1"}}},
    {"PauseAnEndlessLoopThenStepThenGoOn",
     ":loop\nadd+ 0\ngoto :loop\nend.",
     {{"pause-soon", ""},
      {"run", "state=paused marked=1"},
      {"step", "state=paused marked=1"},
      {"pause-soon", ""},
      {"continue", "state=paused marked=1"},
      {"abort", "state=paused"},
      {"continue", "state=ended marked=1"}}},
    {"AbortWhilePausedAtABreakpoint",
     "data 1\ndata 2\ndata 3\nend.",
     {{"break 1", ""},
      {"run", "state=paused mark=1 AC=1"},
      {"abort", "state=paused mark=1"},
      {"continue", "state=ended AC=1 mark=1"}}}, // no command ran
    {"FailureMarksItsLine",
     "data 5\n\ndiv/ 3\ndata 1\nend.",
     {{"run", "state=ended mark=2 AC=5"},
      // A new sequence: the mark moves to the next command, past the blank.
      {"step", "state=paused mark=2 changed=IP"},
      {"step", "state=ended mark=2"}}},
    {"EditsDuringAPausedSequence",
     "data 1\ndata 2\ndata 3\nend.",
     {{"step", "state=paused mark=1 steps=1"},
      {"insert 0 data 9\n", "mark=2"},
      {"step", "state=paused mark=3 AC=2 steps=2"}, // the old copy's line 1
      {"step", "state=paused mark=4 AC=3"},
      {"step", "state=ended mark=-1"},
      {"step", "state=paused mark=1 AC=9"}}}, // a new sequence on the new text
    {"NewClearsBreakpoints", "data 1\ndata 2\nend.", {{"break 1", "breaks=1"}, {"new", "breaks="}}},
    // From here on the moves are keys as the user presses them.
    {"ContinueFromABlankLineRunsToTheBreakpoint",
     "data 1\n\ndata 2\ndata 3\nend.",
     {{"cursor 2", ""},
      {"press F5", "breaks=2"},
      {"press F8", "state=paused mark=2 AC=1 IP=1"},
      {"press F6", "state=ended AC=3 mark=-1"},
      {"press F8", "state=paused mark=2 AC=1"},
      {"cursor 3", ""},
      {"press F4", "state=paused mark=3 AC=2"}}},
    {"ContinueFromALabelLineStopsAtTheNextPass",
     "data 0\n:loop\nadd+ 0\ngoto :loop\nend.",
     {{"cursor 2", ""},
      {"press F5", "breaks=2"},
      {"press F8", "state=paused mark=2 IP=1"},
      {"press F6", "state=paused mark=2 steps=3"}}},
    {"AnEditDuringAPauseKeepsBreakpointsAndMarkOnTheirLines",
     "data 1\ndata 2\ndata 3\ndata 4\ndata 5\nend.",
     {{"cursor 1", ""},
      {"press F5", ""},
      {"cursor 3", ""},
      {"press F5", "breaks=1,3"},
      {"press F9", "state=paused mark=1 AC=1"},
      {"typeat 2 ; neu\n", "breaks=1,4 mark=1"},
      // data 2 and data 3 run; data 4 waits under its circle.
      {"press F6", "state=paused mark=4 AC=3 steps=3"},
      {"typeat 0 \n", "breaks=2,5 mark=5"},
      {"press F8", "state=paused mark=6 AC=4"},
      {"press F6", "state=ended AC=5"}}},
    {"ABreakpointGoesWithItsDeletedLine",
     "data 1\ndata 2\ndata 3\ndata 4\nend.",
     {{"break 1", ""},
      {"break 3", "breaks=1,3"},
      {"delete-line 3", "breaks=1"}, // not on end., which moved up
      {"delete-line 0", "breaks=0"}, // data 2 moved up with its circle
      {"press F9", "state=paused-at-start mark=0 AC=0"},
      // The running copy keeps its lines: data 3 still runs.
      {"delete-line 1", "breaks=0 mark=0"},
      {"press F6", "state=ended AC=3"}}},
    {"EveryRowOfARunWithPrompts",
     "read 0\nread 1\n:l\ngoto :l\nend.",
     {{"run", "state=reading mark=0"},
      {"answer 5", "state=reading mark=1 c0=5"},
      // Anhalten during a prompt waits for the number.
      {"pause", "state=reading"},
      {"answer 6", "state=paused c1=6"},
      {"start-continue", "state=running"},
      {"pause", "state=paused"},
      {"abort", "state=paused"},
      {"continue", "state=ended"}}},
    {"EveryRowOfASteppedRead",
     "read 0\ndata 1\nend.",
     {{"step", "state=stepping mark=0"}, // no Anhalten while a Step executes
      {"answer 7", "state=paused mark=1 c0=7"},
      {"back", "state=paused-at-start mark=0"},
      {"insert 0 kaputt\n", ""},
      {"step", "state=refused"},
      {"delete-line 0", ""},
      {"step", "state=stepping"},
      {"answer 8", "state=paused c0=8"},
      {"step", "state=paused AC=1"},
      {"step", "state=ended"}}},
    {"EveryRowOfAnEndlessRun",
     ":l\nadd+ 0\ngoto :l\nend.",
     {{"start", "state=running"},
      {"pause", "state=paused"},
      {"abort", "state=paused"},
      {"step", "state=ended"},
      {"new", "state=idle"}}},
    // The running copy keeps its lines; a breakpoint set on an edited text
    // stops before the command it is set on.
    {"ABreakpointSetAfterAnEditDuringAPause",
     "data 1\ndata 2\ndata 3\ndata 4\nend.",
     {{"step", "state=paused mark=1"},
      {"typeat 1 \n", "mark=2"},
      {"break 3", "breaks=3"},
      {"continue", "state=paused mark=3 AC=2"},
      {"continue", "state=ended AC=4"}}},
    {"NewEndsTheWayBack",
     "data 1\ndata 2\nend.",
     {{"press F9", "state=ended AC=2 back=1"},
      {"press Ctrl+N", "state=idle mark=-1"},
      {"typeat 0 data 7\nend.", ""},
      {"press Shift+F8", "state=idle AC=2 mark=-1"},
      {"press F8", "state=paused AC=7 mark=1"}}},
};

// The run commands, and which of them the user may give in each state.
const char* const kRunCommands[] = {"Run",      "CheckSyntax", "Step",  "Test",    "Abort",
                                    "Continue", "RunToCursor", "Pause", "StepBack"};
const std::map<std::string, std::string> kAllowed = {
    {"idle", "Run CheckSyntax Step Test RunToCursor"},
    {"ended", "Run CheckSyntax Step Test RunToCursor StepBack"},
    {"running", "Abort Pause"},
    {"reading", "Abort Pause"},
    {"stepping", "Abort"},
    {"paused", "Step Abort Continue RunToCursor StepBack"},
    {"paused-at-start", "Step Abort Continue RunToCursor"},
    {"refused", "Run CheckSyntax Step Test StepBack"},
    {"closing", ""},
};

class Watching : public test::Workbench, public testing::WithParamInterface<Scenario> {
protected:
    void Play(const std::string& move) {
        const std::string word = move.substr(0, move.find(' '));
        const std::string arg =
            move.find(' ') == std::string::npos ? "" : move.substr(move.find(' ') + 1);
        const int n = std::atoi(arg.c_str());
        TCodeEditor* editor = Window->Editor();
        if (word == "break") {
            editor->setCursorPosition(n, 0);
            Do("ToggleBreakpoint");
        } else if (word == "click") {
            ClickMargin(n);
        } else if (word == "insert") {
            const std::string text = arg.substr(arg.find(' ') + 1);
            editor->insertAt(QString::fromStdString(text), n, 0);
        } else if (word == "cursor") {
            editor->setCursorPosition(n, 0);
        } else if (word == "type") {
            TypeWhenAsked({QString::fromStdString(arg)});
        } else if (word == "press") {
            Press(arg);
        } else if (word == "typeat") {
            // "typeat L text": the caret at the start of line L, then the
            // text typed, each \n as Return.
            editor->setFocus();
            editor->setCursorPosition(n, 0);
            const QStringList parts =
                QString::fromStdString(arg.substr(arg.find(' ') + 1)).split(QLatin1Char('\n'));
            for (int i = 0; i < parts.size(); ++i) {
                QTest::keyClicks(editor, parts[i]);
                if (i + 1 < parts.size()) {
                    QTest::keyClick(editor, Qt::Key_Return);
                }
            }
        } else if (word == "delete-line") {
            editor->setFocus();
            editor->setSelection(n, 0, n + 1, 0);
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (word == "answer") {
            QTest::keyClicks(Window->Console(), QString::fromStdString(arg));
            QTest::keyClick(Window->Console(), Qt::Key_Return);
        } else if (word == "start" || word == "start-continue") {
            // Left running: the checks see it before it pauses or ends.
            Action(word == "start" ? "Run" : "Continue")->trigger();
            return;
        } else if (word == "pause-soon") {
            QTimer::singleShot(50, Window.get(), [this] { Action("Pause")->trigger(); });
        } else {
            static const std::map<std::string, const char*> actions = {
                {"run", "Run"},     {"continue", "Continue"},    {"step", "Step"},
                {"abort", "Abort"}, {"tocursor", "RunToCursor"}, {"new", "New"},
                {"pause", "Pause"}, {"back", "StepBack"}};
            ASSERT_TRUE(actions.count(word)) << move;
            ASSERT_TRUE(Action(actions.at(word))->isEnabled()) << move;
            Action(actions.at(word))->trigger();
        }
        Settle();
    }

    // A key as the user presses it, to whatever has the focus.
    void Press(const std::string& name) {
        const QKeyCombination key = QKeySequence(QString::fromStdString(name))[0];
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : Window.get(), key.key(), key.keyboardModifiers());
    }

    void ClickMargin(int line) {
        TCodeEditor* editor = Window->Editor();
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const int y = static_cast<int>(
            editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        const int x = editor->marginWidth(0) + editor->marginWidth(TRunMarks::kSymbolMargin) / 2;
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {},
                          QPoint(x, y + editor->textHeight(line) / 2));
    }

    std::string Actual(const std::string& key) {
        if (key == "state") {
            switch (Window->RunControl().State()) {
            case TRunState::Idle:
                return "idle";
            case TRunState::Ended:
                return "ended";
            case TRunState::Running:
            case TRunState::RunningAtTempo:
            case TRunState::Replaying:
                return "running";
            case TRunState::ReadingNumber:
                return "reading";
            case TRunState::Stepping:
                return "stepping";
            case TRunState::PausedAfterStep:
            case TRunState::PausedAtBreakpoint:
            case TRunState::PausedByRequest:
            case TRunState::PausedAfterStepBack:
                return "paused";
            case TRunState::PausedAtStart:
                return "paused-at-start";
            case TRunState::StepRefused:
                return "refused";
            case TRunState::Closing:
                return "closing";
            }
        }
        if (key == "allowed") {
            std::string list;
            for (const char* name : kRunCommands) {
                if (Action(name)->isEnabled()) {
                    list += (list.empty() ? "" : " ") + std::string(name);
                }
            }
            return list;
        }
        if (key == "mark") {
            return std::to_string(Window->RunMarks().ExecutingLine());
        }
        if (key == "marked") {
            return Window->RunMarks().ExecutingLine() >= 0 ? "1" : "0";
        }
        if (key == "breaks") {
            std::string list;
            for (const int line : Window->RunMarks().Breakpoints()) {
                list += (list.empty() ? "" : ",") + std::to_string(line);
            }
            return list;
        }
        if (key == "back") {
            return Action("StepBack")->isEnabled() ? "1" : "0";
        }
        if (key == "refused") {
            const QString message = Window->StatusMessage();
            const QString prefix = QStringLiteral("Haltepunkt nicht gesetzt: Zeile ");
            return message.startsWith(prefix)
                       ? message.mid(prefix.size()).section(' ', 0, 0).toStdString()
                       : "<" + message.toStdString() + ">";
        }
        if (key == "steps") {
            return Window->StatusPanel(3)
                ->text()
                .remove(QStringLiteral("Schritte: "))
                .toStdString();
        }
        if (key == "changed") {
            std::string list;
            TValueModel* model = Window->ValueModel();
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->Changed(row)) {
                    list += (list.empty() ? "" : ",") + ShortName(row);
                }
            }
            return list;
        }
        if (key == "AC" || key == "IP" || key == "ZF" || key == "SF") {
            static const std::map<std::string, const char*> rows = {
                {"AC", "Akkumulator (EAX)"},
                {"IP", "InstructionPointer (EIP)"},
                {"ZF", "ZeroFlag (ZF)"},
                {"SF", "SignFlag (SF)"}};
            return Row(QString::fromLatin1(rows.at(key))).toStdString();
        }
        if (key[0] == 'c') {
            return Row(QString::fromStdString(key.substr(1))).toStdString();
        }
        return "<unknown check " + key + ">";
    }

    std::string ShortName(int row) {
        switch (row) {
        case TValueModel::kAccumulatorRow:
            return "AC";
        case TValueModel::kInstructionPointerRow:
            return "IP";
        case TValueModel::kZeroFlagRow:
            return "ZF";
        case TValueModel::kSignFlagRow:
            return "SF";
        default:
            return "c" + std::to_string(row - TValueModel::kFirstCellRow);
        }
    }

    void Check(const std::string& move, const std::string& expect) {
        const std::string state = Actual("state");
        EXPECT_EQ(Actual("allowed"), kAllowed.count(state) ? kAllowed.at(state) : "?")
            << "after \"" << move << "\", in the state " << state;
        std::istringstream checks(expect);
        for (std::string check; checks >> check;) {
            const std::string key = check.substr(0, check.find('='));
            const std::string wanted = check.substr(check.find('=') + 1);
            EXPECT_EQ(Actual(key), wanted) << "after \"" << move << "\", " << key;
        }
    }
};

TEST_P(Watching, MovesGiveTheExpectedMarksStatesAndValues) {
    const Scenario& scenario = GetParam();
    Open();
    SetProgram(QString::fromLatin1(scenario.Program));
    Check("start", "state=idle");
    for (const Move& move : scenario.Moves) {
        Play(move.Do);
        Check(move.Do, move.Expect);
        if (HasFailure()) {
            return; // later moves would only repeat the first fault
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Watching, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RunMarks, WithoutBreakpointsTheNewCommandsChangeNothing) {
    Open();
    EXPECT_EQ(States(), "1110");
    EXPECT_FALSE(Action("Continue")->isEnabled());
    EXPECT_FALSE(Action("Pause")->isEnabled());
    EXPECT_TRUE(Action("RunToCursor")->isEnabled());
    EXPECT_EQ(Window->ValueModel()->columnCount(), 2);
    EXPECT_EQ(Window->StatusPanel(3)->text(), QString());
    SetProgram(QStringLiteral("data 1\nprint x\nend."));
    Do("Run");
    EXPECT_EQ(ConsoleLines(),
              (QStringList{QStringLiteral("0: data 1\t<AC> = 1"), QStringLiteral("x"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(Window->RunMarks().ExecutingLine(), -1);
    EXPECT_FALSE(Window->ValueModel()->Changed(TValueModel::kAccumulatorRow));
    EXPECT_EQ(Window->StatusPanel(3)->text(), QStringLiteral("Schritte: 2"));
}

TEST_F(ValueList, NumberFormatsOfTheValueList) {
    Open();
    struct Case {
        std::int32_t Value;
        const char* Decimal;
        const char* Hex;
    };
    const Case cases[] = {{0, "0", "$00000000"},
                          {-1, "-1", "$FFFFFFFF"},
                          {INT_MIN, "-2147483648", "$80000000"},
                          {INT_MAX, "2147483647", "$7FFFFFFF"}};
    TValueModel* model = Window->ValueModel();
    const int cellRow = TValueModel::kFirstCellRow + 3;
    for (const Case& c : cases) {
        // The sum of two halves reaches every value, INT_MIN included,
        // which no data command can name.
        const std::int32_t half = c.Value / 2;
        SetProgram(QStringLiteral("data %1\nstor 0\ndata %2\nadd+ 0\nstor 3\nend.")
                       .arg(half)
                       .arg(c.Value - half));
        Do("DecimalNumbers");
        Do("Run");
        ASSERT_EQ(model->Value(TValueModel::kAccumulatorRow), QString::fromLatin1(c.Decimal));
        EXPECT_EQ(model->Value(cellRow), QString::fromLatin1(c.Decimal));
        const QString zeroFlag = model->Value(TValueModel::kZeroFlagRow);

        Do("HexNumbers");
        EXPECT_EQ(model->columnCount(), 2);
        EXPECT_EQ(model->Value(TValueModel::kAccumulatorRow), QString::fromLatin1(c.Hex));
        EXPECT_EQ(model->Value(cellRow), QString::fromLatin1(c.Hex));
        EXPECT_EQ(model->Value(TValueModel::kZeroFlagRow), zeroFlag); // flags stay words

        Do("BothNumbers");
        EXPECT_EQ(model->columnCount(), 3);
        EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("Hex"));
        EXPECT_EQ(model->Value(cellRow, 1), QString::fromLatin1(c.Decimal));
        EXPECT_EQ(model->Value(cellRow, 2), QString::fromLatin1(c.Hex));
        EXPECT_EQ(model->Value(TValueModel::kAccumulatorRow, 2), QString::fromLatin1(c.Hex));
        EXPECT_EQ(model->Value(TValueModel::kZeroFlagRow, 2), QString());
        // A run in this format writes its new values in it.
        SetProgram(QStringLiteral("lade 3\nend."));
        Do("Run");
        EXPECT_EQ(model->Value(TValueModel::kAccumulatorRow, 1), QString::fromLatin1(c.Decimal));
        EXPECT_TRUE(Action("BothNumbers")->isChecked());
        EXPECT_FALSE(Action("DecimalNumbers")->isChecked());
    }
    Do("DecimalNumbers");
    EXPECT_EQ(model->columnCount(), 2);
}

// The marks must really show, in the colours designed for the palette.
TEST_F(RunMarks, MarksPaintInLightAndDarkPalettes) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\ndata 3\nend."));
    TCodeEditor* editor = Window->Editor();
    editor->setCursorPosition(2, 0);
    Do("ToggleBreakpoint");
    editor->setCursorPosition(3, 0); // the caret line's colour would cover the mark
    Do("Step");
    ASSERT_EQ(Window->RunMarks().ExecutingLine(), 1);
    Window->Pages()->setCurrentIndex(0);

    auto lineY = [editor](int line) {
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        return static_cast<int>(
                   editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) +
               editor->textHeight(line) / 2;
    };
    auto check = [&](const char* palette) {
        QApplication::processEvents();
        const QImage shot = editor->viewport()->grab().toImage();
        const int textRight = shot.width() - 4;
        // The circle's middle: it takes the left part of the margin.
        const int margin = editor->marginWidth(0) + editor->marginWidth(1) * 27 / 100;
        EXPECT_EQ(shot.pixelColor(textRight, lineY(1)), ColoursFor(editor->palette()).ExecutingLine)
            << palette;
        EXPECT_NE(shot.pixelColor(textRight, lineY(0)), ColoursFor(editor->palette()).ExecutingLine)
            << palette;
        EXPECT_EQ(shot.pixelColor(margin, lineY(2)), ColoursFor(editor->palette()).Breakpoint)
            << palette;
    };
    check("hell");
    editor->setPalette(DarkPalette());
    ASSERT_NE(ColoursFor(editor->palette()).ExecutingLine,
              ColoursFor(QPalette(Qt::white)).ExecutingLine);
    check("dunkel");
}

// The mark brings its line into view, centred, and leaves the caret and the
// selection where the user put them.
TEST_F(RunMarks, MarkScrollsItsLineIntoViewWithoutMovingTheCaret) {
    Open();
    QString program;
    for (int i = 0; i < 300; ++i) {
        program += QStringLiteral("data %1\n").arg(i);
    }
    SetProgram(program + QStringLiteral("end."));
    TCodeEditor* editor = Window->Editor();
    editor->setSelection(0, 0, 0, 4);
    ASSERT_TRUE(Window->RunMarks().ToggleBreakpoint(200));
    Do("Run");
    ASSERT_EQ(Window->RunControl().State(), TRunState::PausedAtBreakpoint);
    Window->Pages()->setCurrentIndex(0);
    QApplication::processEvents();
    const int first = editor->firstVisibleLine();
    const int shown = static_cast<int>(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    EXPECT_LE(first, 200);
    EXPECT_GT(first + shown, 200);
    EXPECT_NEAR(200 - first, shown / 2, 1); // centred
    int fromLine = -1, fromIndex = -1, toLine = -1, toIndex = -1;
    editor->getSelection(&fromLine, &fromIndex, &toLine, &toIndex);
    EXPECT_EQ(std::vector<int>({fromLine, fromIndex, toLine, toIndex}),
              std::vector<int>({0, 0, 0, 4}));
}

// A breakpoint set while the program runs stops it on the line's next turn,
// at full speed and at a set tempo; one removed while it runs lets it go on.
TEST_F(RunMarks, BreakpointsSetOrRemovedDuringARunActAtOnce) {
    for (const char* tempo : {"TempoMax", "Tempo10"}) {
        SCOPED_TRACE(tempo);
        Open();
        Action(tempo)->trigger();
        SetProgram(QStringLiteral(":loop\ndata 1\ndata 2\ngoto :loop\nend."));
        TCodeEditor* editor = Window->Editor();
        auto toggleLine2 = [this, editor] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12); // to the code
            editor->setFocus();
            editor->setCursorPosition(2, 0);
            QTest::keyClick(editor, Qt::Key_F5);
        };
        // Should the run not stop, the test ends it.
        auto watchdog = [this](int ms) {
            QTimer::singleShot(ms, Window.get(), [this] {
                if (Executing(Window->RunControl().State())) {
                    Do("Abort");
                }
            });
        };
        QTimer::singleShot(150, Window.get(), toggleLine2);
        watchdog(5000);
        QTest::keyClick(editor, Qt::Key_F9);
        Settle();
        EXPECT_EQ(Window->RunControl().State(), TRunState::PausedAtBreakpoint);
        EXPECT_EQ(Window->RunMarks().ExecutingLine(), 2);
        EXPECT_EQ(Window->RunMarks().Breakpoints(), std::vector<int>{2});
        EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("1"));

        if (std::string(tempo) == "Tempo10") {
            // Removed while it runs on (a pass takes 0.3 s): only Anhalten
            // stops it now.
            const auto steps = [this] {
                return Window->StatusPanel(3)
                    ->text()
                    .remove(QStringLiteral("Schritte: "))
                    .toLongLong();
            };
            const long long before = steps();
            QTimer::singleShot(30, Window.get(), toggleLine2);
            QTimer::singleShot(900, Window.get(), [this] { Action("Pause")->trigger(); });
            watchdog(5000);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            Settle();
            EXPECT_TRUE(Window->RunMarks().Breakpoints().empty());
            EXPECT_EQ(Window->RunControl().State(), TRunState::PausedByRequest);
            EXPECT_GT(steps() - before, 4) << "it ran on past line 2";
        }
        Window.reset();
    }
}

// The marks must be seen: the executing line wins over the caret's line (F4
// leaves the caret on it), a breakpoint and the arrow on one line both show,
// the arrow green in both palettes, and the symbols grow with the zoom.
TEST_F(RunMarks, MarksStayVisibleUnderTheCaretBesideEachOtherAndZoomed) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\ndata 3\nend."));
    TCodeEditor* editor = Window->Editor();
    editor->setFocus();
    editor->setCursorPosition(2, 0);
    QTest::keyClick(editor, Qt::Key_F5);
    editor->setCursorPosition(2, 0);
    QTest::keyClick(editor, Qt::Key_F4);
    Settle();
    ASSERT_EQ(Window->RunControl().State(), TRunState::PausedAtBreakpoint);
    ASSERT_EQ(Window->RunMarks().ExecutingLine(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    ASSERT_EQ(Window->Pages()->currentIndex(), 0);
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    ASSERT_EQ(line, 2);

    auto lineTop = [editor](int l) {
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
        return static_cast<int>(
            editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    };
    auto isGreen = [](const QColor& c) {
        return c.green() > c.red() + 60 && c.green() > c.blue() + 60;
    };
    struct Seen {
        int Red = 0, Green = 0;
    };
    // The breakpoint's and the arrow's pixels in a line's margin cell.
    auto margin = [&](int l) {
        QApplication::processEvents();
        const QImage shot = editor->viewport()->grab().toImage();
        const QColor red = ColoursFor(editor->palette()).Breakpoint;
        Seen seen;
        const int left = editor->marginWidth(0);
        for (int y = lineTop(l); y < lineTop(l) + editor->textHeight(l); ++y) {
            for (int x = left; x < left + editor->marginWidth(TRunMarks::kSymbolMargin); ++x) {
                const QColor c = shot.pixelColor(x, y);
                seen.Red += c == red;
                seen.Green += isGreen(c);
            }
        }
        return seen;
    };
    auto textColour = [&](int l) {
        QApplication::processEvents();
        const QImage shot = editor->viewport()->grab().toImage();
        return shot.pixelColor(shot.width() - 4, lineTop(l) + editor->textHeight(l) / 2);
    };

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dunkel" : "hell");
        if (dark) {
            editor->setPalette(DarkPalette());
        }
        EXPECT_EQ(textColour(2), ColoursFor(editor->palette()).ExecutingLine);
        const Seen both = margin(2);
        EXPECT_GT(both.Red, 10) << "the circle beside the arrow";
        EXPECT_GT(both.Green, 10) << "a green arrow";
    }
    // Moved off the executing line, the caret shows its own line again.
    editor->setCursorPosition(0, 0);
    EXPECT_EQ(textColour(0), editor->Colours().CaretLine);
    EXPECT_EQ(textColour(2), ColoursFor(editor->palette()).ExecutingLine);

    const int width = editor->marginWidth(TRunMarks::kSymbolMargin);
    const Seen normal = margin(2);
    for (int i = 0; i < 10; ++i) {
        Do("ZoomIn"); // to 200 %
    }
    EXPECT_GE(editor->marginWidth(TRunMarks::kSymbolMargin), width * 18 / 10);
    const Seen zoomed = margin(2);
    EXPECT_GE(zoomed.Red, normal.Red * 3);
    EXPECT_GE(zoomed.Green, normal.Green * 3);
}

} // namespace
} // namespace quarnel
