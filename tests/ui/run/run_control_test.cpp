// The run control on the real widgets: the states and transitions of runs and
// step sequences, number prompts, abort and closing during a run.

#include "../window/workbench_fixture.h"

namespace quarnel {
namespace {

using test::Workbench;
// Suites are named after the room they test; the fixture is the whole window.
using RunControl = Workbench;

TEST_F(RunControl, RunOfAFailingProgramOnlyFillsTheErrorList) {
    Open();
    SetProgram(QStringLiteral("lade x\nend."));
    Do("Run");
    EXPECT_EQ(Errors(), QStringList{QString::fromUtf8(
                            "Fehler [Zeile: 0] lade ist keine g\u00FCltige Operation oder x kein "
                            "passendes Argument.")});
    EXPECT_EQ(Window->Pages()->currentIndex(), 0);
    EXPECT_EQ(Window->Console()->toPlainText(), QString());
    EXPECT_EQ(States(), "1110");
}

// The flags keep the designed "false" until a command of the program sets
// them: a run or step without arithmetic leaves them so.
TEST_F(RunControl, FlagsStayFalseUntilTheProgramSetsThem) {
    Open();
    SetProgram(QStringLiteral("data 5\nstor 2\nend."));
    for (const char* command : {"Step", "Run"}) {
        Do(command);
        EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("false")) << command;
        EXPECT_EQ(Row(QStringLiteral("SignFlag (SF)")), QStringLiteral("false")) << command;
    }
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("5"));
}

TEST_F(RunControl, RunShowsTraceEndLineAndValues) {
    Open();
    SetProgram(QStringLiteral("data 5\nstor 2\nsub- 2\nend."));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("false"));
    Do("Run");
    EXPECT_EQ(Errors().last(), QStringLiteral("--- keine Syntax-Fehler gefunden ---"));
    EXPECT_EQ(Window->Pages()->currentIndex(), 1);
    EXPECT_EQ(ConsoleLines(),
              (QStringList{QStringLiteral("0: data 5\t<AC> = 5"), QStringLiteral("1: stor 2"),
                           QStringLiteral("2: sub- 2\t<AC> = 0"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("0"));
    EXPECT_EQ(Row(QStringLiteral("InstructionPointer (EIP)")), QStringLiteral("4"));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("True"));
    EXPECT_EQ(Row(QStringLiteral("SignFlag (SF)")), QStringLiteral("False"));
    EXPECT_EQ(Row(QStringLiteral("2")), QStringLiteral("5"));
    EXPECT_EQ(States(), "1110");

    // A second run starts with what the first left.
    SetProgram(QStringLiteral("add+ 2\nend."));
    Do("Run");
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("5"));
    EXPECT_EQ(Row(QStringLiteral("ZeroFlag (ZF)")), QStringLiteral("False"));
}

TEST_F(RunControl, StepSequenceKeepsItsCopyAndEndsOnEnd) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Do("Step");
    EXPECT_TRUE(Window->RunControl().InProgress());
    EXPECT_EQ(States(), "0011"); // paused between presses
    // Editing does not change the running copy, but the test checks the new text.
    SetProgram(QStringLiteral("data 7\ndata 8\nprint neu\nend."));
    Do("Step");
    EXPECT_EQ(ConsoleLines().last(), QStringLiteral("1: data 2\t<AC> = 2"));
    Do("Step"); // the old End line
    EXPECT_FALSE(Window->RunControl().InProgress());
    EXPECT_EQ(States(), "1110");
    EXPECT_EQ(ConsoleLines().mid(2),
              (QStringList{QStringLiteral("--- Programmende ---"), QString(), QString()}));
    // A new sequence starts at line 0 of the current text.
    Do("Step");
    EXPECT_EQ(ConsoleLines().last(), QStringLiteral("0: data 7\t<AC> = 7"));
}

TEST_F(RunControl, StepAbortStepEndsTheSequenceWithoutACommand) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Do("Step");
    Do("Abort");
    EXPECT_EQ(States(), "0011");
    Do("Step");
    EXPECT_EQ(ConsoleLines(),
              (QStringList{QStringLiteral("0: data 1\t<AC> = 1"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(States(), "1110");
}

TEST_F(RunControl, RefusedStepInsideASequenceAndAPendingAbort) {
    Open();
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Do("Step");
    Do("Abort");
    SetProgram(QStringLiteral("kaputt"));
    Do("Step");
    EXPECT_TRUE(Window->RunControl().InProgress());
    EXPECT_EQ(States(), "1110"); // step refused inside a sequence
    SetProgram(QStringLiteral("data 5\ndata 6\nend."));
    Do("Run");
    // The abort request is still pending: the run executes its first line only.
    EXPECT_EQ(ConsoleLines().mid(1),
              (QStringList{QStringLiteral("0: data 5\t<AC> = 5"),
                           QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_EQ(States(), "1110");
}

TEST_F(RunControl, NumberPromptsAreAnsweredByTyping) {
    Open();
    SetProgram(QStringLiteral("read 0\nread 1\nlade 0\nadd+ 1\nend."));
    TypeWhenAsked({QStringLiteral("-12"), QStringLiteral("30")});
    Do("Run");
    EXPECT_EQ(ConsoleLines().mid(0, 4),
              (QStringList{QStringLiteral("Bitte geben Sie eine Zahl ein: -12"),
                           QStringLiteral("Bitte geben Sie eine Zahl ein: 30"),
                           QStringLiteral("2: lade 0\t<AC> = -12"),
                           QStringLiteral("3: add+ 1\t<AC> = 18")}));
    EXPECT_EQ(Row(QStringLiteral("1")), QStringLiteral("30"));
}

TEST_F(RunControl, AbortStopsAnEndlessLoopAndTheWindowStaysUsable) {
    Open();
    SetProgram(QStringLiteral(":loop\nadd+ 0\ngoto :loop\nend."));
    bool sawRunning = false;
    QTimer::singleShot(100, Window.get(), [this, &sawRunning] {
        sawRunning = Window->RunControl().InProgress() && States() == "0001";
        Action("SwitchPage")->trigger(); // the window answers meanwhile
        QTest::keyClick(Window.get(), Qt::Key_F2, Qt::ControlModifier);
    });
    Do("Run");
    EXPECT_TRUE(sawRunning);
    EXPECT_FALSE(Window->RunControl().InProgress());
    EXPECT_EQ(States(), "1110");
    EXPECT_EQ(ConsoleLines().mid(ConsoleLines().size() - 3),
              (QStringList{QStringLiteral("--- Programmende ---"), QString(), QString()}));
    EXPECT_FALSE(Window->Interpreter().AbortPending());
}

TEST_F(RunControl, ClosingDuringAPendingPromptEndsTheRunAndTheWindow) {
    Open();
    SetProgram(QStringLiteral("read 0\n:loop\ngoto :loop\nend."));
    Do("Run"); // returns with the prompt waiting
    ASSERT_TRUE(Window->Console()->ReadPending());
    Window->close();
    Settle();
    EXPECT_FALSE(Window->RunControl().InProgress());
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(RunControl, CancelledCloseLeavesARunAndAStepSequenceAsTheyWere) {
    Open();
    int asked = 0;
    auto answer = QMessageBox::Cancel;
    TDocument::AskQuestion = [&](QWidget*, const QString&) {
        ++asked;
        return answer;
    };
    auto hasLine = [this](const QString& line) { return ConsoleLines().contains(line); };

    // Closed while the prompt waits, Cancel: the prompt still takes a number.
    SetProgram(QStringLiteral("read 0\nwrit 0\nend."));
    Do("Run"); // returns with the prompt waiting
    ASSERT_TRUE(Window->Console()->ReadPending());
    Window->close();
    EXPECT_TRUE(Window->Console()->ReadPending());
    QTest::keyClicks(Window->Console(), QStringLiteral("7"));
    QTest::keyClick(Window->Console(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(hasLine(QStringLiteral("1: writ 0\t<Stack[0]> = 7")));
    EXPECT_EQ(States(), "1110");

    // The next run still asks for its number instead of getting 0.
    TypeWhenAsked({QStringLiteral("8")});
    Do("Run");
    EXPECT_TRUE(hasLine(QStringLiteral("1: writ 0\t<Stack[0]> = 8")));

    // A paused step sequence goes on after a cancelled close.
    SetProgram(QStringLiteral("data 1\ndata 2\nend."));
    Do("Step");
    Window->close();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(States(), "0011");
    Do("Step");
    EXPECT_EQ(Row(QStringLiteral("Akkumulator (EAX)")), QStringLiteral("2"));

    // No closes, also from the paused sequence.
    answer = QMessageBox::No;
    Window->close();
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(Window->isVisible());
    TDocument::AskQuestion = [](QWidget*, const QString&) { return QMessageBox::No; };
}

// 10,000 equal labels make 49,995,000 messages; the error list keeps the
// first 10,000 and one line for the rest, and the test stays quick (the
// ctest TIMEOUT guards the time).
TEST_F(RunControl, ErrorListKeepsTenThousandMessagesAndCountsTheRest) {
    Open();
    SetProgram(QStringLiteral(":\n").repeated(10000));
    Do("CheckSyntax");
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 10001);
    EXPECT_EQ(errors.first(),
              QStringLiteral("Fehler [Zeile: 9999] Das Label : wurde schon verwendet"));
    EXPECT_EQ(errors[9999],
              QStringLiteral("Fehler [Zeile: 9998] Das Label : wurde schon verwendet"));
    // All pairs, 10,000 hints and the missing End command, less those shown.
    EXPECT_EQ(errors.last(), QStringLiteral("--- 49995001 weitere Meldungen nicht angezeigt ---"));
}

// At the largest stack a push moves a million cells; the value list hears
// one range per flush and shows each cell as the stack holds it now.
TEST_F(RunControl, ValueListFollowsPushAndPopOnTheLargestStack) {
    Open("[GeneralSettings]\nStackSize=1048576\n");
    TValueModel* values = Window->ValueModel();
    ASSERT_EQ(values->rowCount(), TValueModel::kFirstCellRow + 1048576);
    const int lastRow = values->rowCount() - 1;
    SetProgram(QStringLiteral("data 7\nstor 1048575\ndata 5\npush\ndata 6\npush\nend."));
    Do("Step");
    Do("Step");
    EXPECT_EQ(values->Value(lastRow), QStringLiteral("7"));
    QSignalSpy changes(values, &QAbstractItemModel::dataChanged);
    Do("Step");
    Do("Step");
    EXPECT_EQ(values->Value(TValueModel::kFirstCellRow), QStringLiteral("5"));
    EXPECT_EQ(values->Value(lastRow), QStringLiteral("0")); // pushed off the end
    bool wholeStack = false;
    for (const QList<QVariant>& change : changes) {
        const auto first = change[0].value<QModelIndex>();
        const auto last = change[1].value<QModelIndex>();
        wholeStack =
            wholeStack || (first.row() == TValueModel::kFirstCellRow && last.row() == lastRow);
    }
    EXPECT_TRUE(wholeStack) << "a push reports every cell it moved";

    Do("Step");
    Do("Step");
    EXPECT_EQ(values->Value(TValueModel::kFirstCellRow), QStringLiteral("6"));
    EXPECT_EQ(values->Value(TValueModel::kFirstCellRow + 1), QStringLiteral("5"));
    EXPECT_EQ(values->data(values->index(TValueModel::kFirstCellRow + 1, 1), Qt::DisplayRole),
              QVariant(QStringLiteral("5")));
    EXPECT_EQ(values->Name(lastRow), QStringLiteral("1048575"));
}

} // namespace
} // namespace quarnel
