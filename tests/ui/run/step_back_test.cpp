// Schritt zurück on the real widgets. Each scenario goes forward, back and
// maybe forward again in one window, and the machine it ends with (registers,
// flags, every cell and the console text) must be the one a fresh window
// reaches by plain steps to the same point.

#include "../window/workbench_fixture.h"

#include "common/workbench_settings.h"
#include "editor/run_marks.h"

#include <QComboBox>

namespace quarnel {
namespace {

using test::Workbench;
// Suites are named after the room they test; the fixture is the whole window.
using RunControl = Workbench;
using SavedChoices = Workbench;

struct Scenario {
    const char* Name;
    const char* Program;
    // The moves: "step N", "back N", "break L", "run", "type X" (answers the
    // next prompt), "refill" (the number of steps a fresh window needs is
    // counted from here on).
    std::vector<std::string> Moves;
    // The steps of the fresh window and the numbers it types.
    int FreshSteps;
    QStringList FreshInputs;
    friend void PrintTo(const Scenario& s, std::ostream* os) { *os << s.Name; }
};

const Scenario kScenarios[] = {
    {"Arithmetic",
     "data 7\nstor 0\ndata -3\nadd+ 0\nmul* 0\nsub- 0\ndiv/ 0\nend.",
     {"step 6", "back 2"},
     4,
     {}},
    {"JumpsAndFlags",
     "data 2\nstor 1\ndata 1\nstor 2\nlade 1\nsub- 2\nstor 1\ngo.0 9\ngoto 4\ngo.p 11\ndata "
     "5\nend.",
     {"step 14", "back 5"},
     9,
     {}},
    {"PushAndPopAtAFullStack",
     "data 1\npush\ndata 2\npush\ndata 3\npush\ndata 4\npush\npop\npop\npop\npop\npop\nend.",
     {"step 13", "back 9"},
     4,
     {}},
    {"GoSubAndRet",
     "data 1\ngosub 4\ngosub 4\ngoto 7\ndata 7\nprint sub\nret\nend.",
     {"step 8", "back 3"},
     5,
     {}},
    {"AReadIsAskedAgain",
     "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nend.",
     {"type 5", "type 6", "step 3", "back 2", "type 6", "step 1"},
     2,
     {"5", "6"}},
    {"APrintIsTakenBack", "print eins\nprint zwei\ndata 1\nend.", {"step 3", "back 2"}, 1, {}},
    {"AFailureSteppedBackAndCorrected",
     "data 10\nread 1\ndiv/ 1\nstor 2\nend.",
     {"type 0", "step 3", "back 2", "type 5", "step 3"},
     4,
     {"5"}},
    {"BackAcrossABreakpointPause",
     "data 1\nstor 0\nadd+ 0\nstor 0\nadd+ 0\nstor 0\nend.",
     {"break 4", "run", "back 2"},
     2,
     {}},
    // Blank lines, comments and labels before a command: the instruction
    // pointer goes back to where the command before left it, not to the
    // command's own line.
    {"BlankAndCommentLinesBeforeTheNextCommand",
     "data 1\n; Kommentar\ndata 2\n\ndata 3\nend.",
     {"step 3", "back 1"},
     2,
     {}},
    {"ALabelBeforeTheFirstCommand", ":L0\nread 0\nend.", {"type 4", "step 1", "back 1"}, 0, {}},
    {"BlankLinesAcrossABreakpointPause",
     "data 1\n\nstor 0\n\n:x\nadd+ 0\nend.",
     {"break 5", "run", "back 1"},
     1,
     {}},
    {"BackThenForwardGivesTheSameTranscript",
     "data 3\nstor 0\ndata 1\nstor 1\nlade 0\nsub- 1\nstor 0\nwrit 0\ngo.0 11\ngoto 4\nprint "
     "x\nend.",
     {"step 12", "back 7", "step 7"},
     12,
     {}},
};

class SteppingBack : public Workbench, public testing::WithParamInterface<Scenario> {
protected:
    static constexpr const char* kSyntax = "[GeneralSettings]\nStackSize=3\n";

    // Flags compare as values: a fresh window still shows the designed
    // "false" where a step back wrote "False".
    struct Machine {
        QString Accumulator, InstructionPointer, ZeroFlag, SignFlag;
        QStringList Cells;
        QString Console;
        bool operator==(const Machine&) const = default;
        friend void PrintTo(const Machine& m, std::ostream* os) {
            *os << "AC " << m.Accumulator.toStdString() << ", IP "
                << m.InstructionPointer.toStdString() << ", ZF " << m.ZeroFlag.toStdString()
                << ", SF " << m.SignFlag.toStdString() << ", cells "
                << m.Cells.join(',').toStdString() << ", console\n"
                << m.Console.toStdString();
        }
    };

    static Machine Read(TMainWindow& window) {
        TValueModel& values = *window.ValueModel();
        Machine m{values.Value(TValueModel::kAccumulatorRow),
                  values.Value(TValueModel::kInstructionPointerRow),
                  values.Value(TValueModel::kZeroFlagRow).toLower(),
                  values.Value(TValueModel::kSignFlagRow).toLower(),
                  {},
                  window.Console()->AllText()};
        for (int row = TValueModel::kFirstCellRow; row < values.rowCount(); ++row) {
            m.Cells << values.Value(row);
        }
        return m;
    }

    void Play(const std::string& move) {
        const std::string word = move.substr(0, move.find(' '));
        const std::string arg = move.substr(std::min(move.size(), move.find(' ') + 1));
        const int n = std::atoi(arg.c_str());
        if (word == "type") {
            Answers << QString::fromStdString(arg);
        } else if (word == "step") {
            TypeWhenAsked(Answers);
            Answers.clear();
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(Action("Step")->isEnabled()) << move << ", step " << i;
                Do("Step");
            }
        } else if (word == "back") {
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(Action("StepBack")->isEnabled()) << move << ", back " << i;
                Do("StepBack");
            }
        } else if (word == "break") {
            Window->Editor()->setCursorPosition(n, 0);
            Do("ToggleBreakpoint");
        } else if (word == "run") {
            Do("Run");
        } else {
            FAIL() << "unknown move " << move;
        }
        Settle();
    }

    QStringList Answers;
};

TEST_P(SteppingBack, EndsWithTheMachineOfAFreshRunToTheSamePoint) {
    const Scenario& scenario = GetParam();
    Open(kSyntax);
    SetProgram(QString::fromLatin1(scenario.Program));
    for (const std::string& move : scenario.Moves) {
        Play(move);
        if (HasFailure()) {
            return;
        }
    }
    const Machine stepped = Read(*Window);
    EXPECT_TRUE(IsPaused(Window->RunControl().State()))
        << testing::PrintToString(Window->RunControl().State());
    const int mark = Window->RunMarks().ExecutingLine();

    TMainWindow fresh(QString::fromStdString(Dir.File("Syntax.ini")));
    fresh.show();
    fresh.Editor()->setText(QString::fromLatin1(scenario.Program));
    TypeWhenAsked(scenario.FreshInputs, &fresh);
    for (int i = 0; i < scenario.FreshSteps; ++i) {
        fresh.Actions()[TActionId::Step]->trigger();
        Settle(&fresh);
    }
    EXPECT_EQ(stepped, Read(fresh));
    // The mark stands on the command that runs next, as in the fresh window
    // (which shows none before its first step).
    if (scenario.FreshSteps > 0) {
        EXPECT_EQ(mark, fresh.RunMarks().ExecutingLine());
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SteppingBack, testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RunControl, StepBackGoesAsFarAsTheHistoryAndCountsAndHighlights) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    EXPECT_FALSE(Action("StepBack")->isEnabled()); // nothing behind yet
    Do("Step");
    Do("Step");
    EXPECT_TRUE(Action("StepBack")->isEnabled());
    Do("StepBack");
    EXPECT_EQ(Window->StatusPanel(3)->text(), QStringLiteral("Schritte: 1"));
    EXPECT_TRUE(Window->ValueModel()->Changed(TValueModel::kAccumulatorRow)); // 2 back to 1
    Do("StepBack");
    EXPECT_FALSE(Action("StepBack")->isEnabled()); // the history is used up
    EXPECT_EQ(Window->RunMarks().ExecutingLine(), 0);
    EXPECT_EQ(Window->Console()->AllText(), QString());
    // A new sequence starts a new history.
    Do("Step"); // data 1
    Do("Step"); // data 2
    Do("Step"); // end.: the sequence ends
    EXPECT_EQ(Window->RunControl().State(), TRunState::Ended);
    EXPECT_TRUE(Action("StepBack")->isEnabled()); // back into the ended sequence
    Do("StepBack");
    EXPECT_EQ(Window->RunControl().State(), TRunState::PausedAfterStepBack);
    EXPECT_EQ(Window->Console()->AllText(), QStringLiteral("0: data 1\t<AC> = 1"));
}

// Below full speed every command is shown before the next; Anhalten and the
// tempo itself act at once, and the menu and the tool bar's box agree.
TEST_F(RunControl, SlowTempoShowsEveryLineAndAnswersAtOnce) {
    Open();
    auto* box = Window->findChild<QComboBox*>(QStringLiteral("TempoBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("maximal"));
    Do("Tempo10");
    EXPECT_EQ(box->currentText(), QStringLiteral("10/s"));
    EXPECT_EQ(Window->RunControl().Tempo(), 10);

    SetProgram(QStringLiteral("data 1\ndata 2\ndata 3\ngoto 0\nend."));
    std::vector<int> marks;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const int line = Window->RunMarks().ExecutingLine();
        if (marks.empty() || marks.back() != line) {
            marks.push_back(line);
        }
        if (marks.size() >= 5 && Action("Pause")->isEnabled()) {
            Do("Pause");
        }
    });
    watch.start(10);
    Do("Run"); // returns when paused
    watch.stop();
    EXPECT_EQ(Window->RunControl().State(), TRunState::PausedByRequest);
    // The mark went from line to line, one command at a time.
    for (std::size_t i = 1; i < marks.size(); ++i) {
        if (marks[i - 1] >= 0 && marks[i] >= 0) {
            EXPECT_EQ(marks[i], (marks[i - 1] + 1) % 4) << "after " << marks[i - 1];
        }
    }
    EXPECT_GE(Window->StatusPanel(3)->text().remove(QStringLiteral("Schritte: ")).toInt(), 4);

    // The box sets the tempo as the menu does.
    box->setCurrentIndex(box->findText(QStringLiteral("maximal")));
    emit box->activated(box->currentIndex());
    EXPECT_TRUE(Action("TempoMax")->isChecked());
    EXPECT_EQ(Window->RunControl().Tempo(), 0);
    Do("Abort");
    Do("Step");
    EXPECT_EQ(Window->RunControl().State(), TRunState::Ended);
}

TEST_F(SavedChoices, NumberFormatAndTempoAreRememberedAcrossStarts) {
    Open();
    Do("HexNumbers");
    Do("Tempo5");
    Window.reset();
    Open();
    EXPECT_TRUE(Action("HexNumbers")->isChecked());
    EXPECT_EQ(Window->ValueModel()->NumberFormat(), TNumberFormat::Hexadecimal);
    EXPECT_TRUE(Action("Tempo5")->isChecked());
    EXPECT_EQ(Window->RunControl().Tempo(), 5);
    EXPECT_EQ(Window->findChild<QComboBox*>(QStringLiteral("TempoBox"))->currentText(),
              QStringLiteral("5/s"));
    Window.reset();

    // What names no choice leaves the defaults.
    for (const QVariant& stored :
         {QVariant(QStringLiteral("Tempo99")), QVariant(25), QVariant(QByteArray("\xff\x00"))}) {
        WorkbenchSettings().setValue(QStringLiteral("Ansicht/Tempo"), stored);
        WorkbenchSettings().setValue(QStringLiteral("Ansicht/Zahlenformat"), stored);
        Open();
        EXPECT_TRUE(Action("TempoMax")->isChecked()) << stored.toString().toStdString();
        EXPECT_EQ(Window->RunControl().Tempo(), 0);
        EXPECT_TRUE(Action("DecimalNumbers")->isChecked());
        Window.reset();
    }
}

// The settings hold texts; what an earlier start wrote must still pick the
// same option.
TEST_F(SavedChoices, StoredTextsPickTheirOptions) {
    const struct {
        const char* Key;
        const char* Stored;
        const char* Checked;
    } cases[] = {
        {"Tempo", "Tempo25", "Tempo25"},
        {"Zahlenformat", "BothNumbers", "BothNumbers"},
        {"Farben", "Dunkel", "ColoursDark"},
        {"Farben", "Kontrast", "ColoursContrast"},
        {"Aufteilung", "SideBySideLayout", "SideBySideLayout"},
    };
    for (const auto& c : cases) {
        WorkbenchSettings().setValue(QStringLiteral("Ansicht/") + QLatin1String(c.Key),
                                     QLatin1String(c.Stored));
        Open();
        EXPECT_TRUE(Action(c.Checked)->isChecked()) << c.Key << " = " << c.Stored;
        Window.reset();
        WorkbenchSettings().remove(QStringLiteral("Ansicht/") + QLatin1String(c.Key));
    }
}

} // namespace
} // namespace quarnel
