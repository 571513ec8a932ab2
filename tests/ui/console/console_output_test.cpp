// The console's output: how lines reach the screen, the window of newest
// lines it keeps, and earlier lines coming back as the user scrolls up.

#include "console_fixture.h"

namespace quarnel {
namespace {

using namespace test;

TEST_F(ConsoleTest, LinesReachTheScreenOnFlushEachOnItsOwnLine) {
    Console.Lines().Add("eins");
    Console.Lines().Add("");
    EXPECT_EQ(Shown(Console), "");
    Console.FlushLines();
    Console.Lines().Add("drei \xE4\x80");
    Console.FlushLines();
    EXPECT_EQ(Shown(Console), "eins\n\ndrei \u00E4\u20AC");
    EXPECT_EQ(Console.textCursor().position(), Console.document()->characterCount() - 1);

    // An empty first line counts as a line, too.
    Console.ClearLines();
    Console.Lines().Add("");
    Console.FlushLines();
    Console.Lines().Add("x");
    Console.FlushLines();
    EXPECT_EQ(Shown(Console), "\nx");

    // Clearing takes lines that were not flushed yet with it.
    Console.Lines().Add("verworfen");
    Console.ClearLines();
    Console.Lines().Add("neu");
    Console.FlushLines();
    EXPECT_EQ(Shown(Console), "neu");
}

TEST_F(ConsoleTest, LineAfterTypedInputStartsANewLine) {
    EXPECT_EQ(ReadNumberTyping(QStringLiteral("12{Enter}")), 12);
    Console.Lines().Add("weiter");
    Console.FlushLines();
    EXPECT_EQ(Shown(Console), kOutput + "12\nweiter");
}

// The line at the top of the view.
QString TopLine(const TConsole& console) {
    return console.cursorForPosition(QPoint(0, 0)).block().text();
}

// Lets the console react to a scroll, which it does once the scroll is over.
void Settle() {
    QCoreApplication::processEvents();
}

TEST_F(ConsoleTest, KeepsOnlyTheNewestLines) {
    constexpr int kMax = TConsole::kMaxLines;
    constexpr int kShown = TConsole::kShownLines;
    TLineModel model(Console);
    // Batches that fit the document's window, that overflow what is
    // collected between two flushes, that push a few lines out of the full
    // console, many of them, and all of them; and one smaller than the
    // window, which then gives lines from its own top to the earlier ones.
    const std::pair<const char*, int> batches[] = {
        {"S", 3}, {"A", kMax + 5}, {"B", 10}, {"C", kMax * 3 / 10}, {"D", kMax}, {"E", kShown / 2}};
    for (const auto& [name, count] : batches) {
        SCOPED_TRACE(name);
        model.Add(name, count);
        model.Flush();
        EXPECT_EQ(Console.document()->blockCount(),
                  std::min(static_cast<int>(model.Count()), kShown));
        ExpectHolds(Console, model);
    }
}

using TScroll = std::function<void(TConsole&)>;

TEST_F(ConsoleTest, ScrollingToTheTopBringsEarlierLinesIn) {
    constexpr int kShown = TConsole::kShownLines;
    const std::pair<const char*, TScroll> ways[] = {
        {"SliderToTop",
         [](TConsole& c) {
             c.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
         }},
        {"CtrlHome", [](TConsole& c) { QTest::keyClick(&c, Qt::Key_Home, Qt::ControlModifier); }},
        {"WheelUp",
         [](TConsole& c) {
             QScrollBar* bar = c.verticalScrollBar();
             bar->setValue(bar->minimum() + 1);
             const QPointF at = c.viewport()->rect().center();
             QWheelEvent wheel(at, c.viewport()->mapToGlobal(at), {}, QPoint(0, 120 * 5),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(c.viewport(), &wheel);
         }},
    };
    for (const auto& [name, scroll] : ways) {
        SCOPED_TRACE(name);
        Console.ClearLines();
        TLineModel model(Console);
        model.Add(name, 2 * kShown + 17);
        model.Flush();
        int shown = Console.document()->blockCount();
        ASSERT_EQ(shown, kShown);
        // Once more at the top, after everything came in: nothing changes.
        for (int round = 0; round < 4; ++round) {
            scroll(Console);
            ASSERT_EQ(Console.verticalScrollBar()->value(), Console.verticalScrollBar()->minimum());
            const QString top = TopLine(Console);
            const QString caretLine = Console.textCursor().block().text();
            const int caretColumn = Console.textCursor().positionInBlock();
            Settle();
            const int added = Console.document()->blockCount() - shown;
            EXPECT_EQ(added, std::min(kShown, static_cast<int>(model.Count()) - shown));
            shown += added;
            EXPECT_EQ(TopLine(Console), top);
            EXPECT_EQ(Console.textCursor().block().text(), caretLine);
            EXPECT_EQ(Console.textCursor().positionInBlock(), caretColumn);
            ExpectHolds(Console, model);
        }
        EXPECT_EQ(shown, static_cast<int>(model.Count()));
        // The following flushes take the document back to its window, a
        // window's worth of lines at a time.
        model.Add("danach", 10);
        model.Flush();
        EXPECT_EQ(Console.document()->blockCount(), shown + 10 - kShown);
        ExpectHolds(Console, model);
        model.Add("viele", kShown + 1);
        model.Flush();
        EXPECT_EQ(Console.document()->blockCount(), kShown);
        ExpectHolds(Console, model);
    }
}

TEST_F(ConsoleTest, InputStartFollowsEarlierLinesComingIn) {
    TLineModel model(Console);
    model.Add("L", 2 * TConsole::kShownLines);
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12"));
        const std::int32_t start = Console.InputStart();
        Console.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        Settle();
        EXPECT_GT(Console.InputStart(), start);
        EXPECT_TRUE(Console.toPlainText().left(Console.InputStart()).endsWith(u": "));
        Type(&Console, QStringLiteral("3{Enter}"));
    });
    EXPECT_EQ(value, 123);
    EXPECT_TRUE(Console.AllText().endsWith(QString::fromStdString(kOutput + "123")));
}

TEST_F(ConsoleTest, FlushDuringAReadKeepsTheInputStart) {
    // The document is full, so the new lines push lines out of its top.
    TLineModel model(Console);
    model.Add("L", TConsole::kShownLines);
    WritePrompt();
    TLineModel during(Console);
    const std::string text = WhileReading(
        Console,
        [&] {
            Type(&Console, QStringLiteral("ab"));
            during.Add("W", TConsole::kShownLines);
            during.Flush();
            EXPECT_LT(Console.document()->blockCount(), 2 * TConsole::kShownLines);
            Console.CancelInput();
        },
        [this] { return Console.ReadText(); });
    EXPECT_TRUE(Console.toPlainText().left(Console.InputStart()).endsWith(u": "));
    EXPECT_TRUE(text == "ab\n" + during.All()) << text.substr(0, 40);
}

TEST_F(ConsoleTest, SelectAllTakesEarlierLinesAlong) {
    const std::pair<const char*, TScroll> ways[] = {
        {"Keys", [](TConsole& c) { Type(&c, QStringLiteral("{SelectAll}")); }},
        {"Call", [](TConsole& c) { c.selectAll(); }},
        {"PopupMenu",
         [](TConsole& c) {
             QMenu* menu = OpenContextMenu(c);
             ASSERT_NE(menu, nullptr);
             if (QAction* action = MenuAction(menu, "select-all")) {
                 action->trigger();
             }
             menu->close();
         }},
    };
    for (const auto& [name, select] : ways) {
        SCOPED_TRACE(name);
        Console.ClearLines();
        TLineModel model(Console);
        model.Add(name, 2 * TConsole::kShownLines + 5);
        model.Flush();
        select(Console);
        Console.copy();
        EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == model.All());
        ExpectHolds(Console, model);
    }
}

TEST_F(ConsoleTest, ClearingEmptiesEarlierLinesToo) {
    TLineModel model(Console);
    model.Add("L", 2 * TConsole::kShownLines);
    model.Flush();
    Console.ClearLines();
    EXPECT_EQ(Console.LineCount(), 0);
    EXPECT_EQ(Console.AllText(), QString());
    Console.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    Settle();
    Console.selectAll();
    EXPECT_EQ(Shown(Console), "");
    Console.Lines().Add("neu");
    Console.FlushLines();
    EXPECT_EQ(Console.AllText(), QStringLiteral("neu"));
    EXPECT_EQ(Console.LineCount(), 1);
}

TEST_F(ConsoleTest, CancelEndsTheReadWithWhatWasTyped) {
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12"));
        Console.CancelInput();
    });
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(TConsoleProbe::EnterPressed(Console));
    ExpectReadOver();
}

TEST(ConsoleWait, ClosingTheWindowEndsTheRead) {
    QWidget window;
    auto* console = new TConsole(&window);
    (new QVBoxLayout(&window))->addWidget(console);
    window.show();
    console->Lines().Add("Zahl: ");
    const std::int32_t value = WhileReading(
        *console,
        [console, &window] {
            Type(console, QStringLiteral("3"));
            // Hiding the console alone, as a tab switch does, goes on reading.
            console->hide();
            console->show();
            Type(console, QStringLiteral("4"));
            window.close();
        },
        [console] { return console->ReadNumber(); });
    EXPECT_EQ(value, 34);
}

TEST(ConsoleWait, ApplicationQuitEndsTheReadAndLaterOnes) {
    TConsole console;
    console.show();
    std::int32_t first = -1;
    std::int32_t second = -1;
    QTimer::singleShot(0, &console, [&] {
        first = WhileReading(
            console,
            [&console] {
                Type(&console, QStringLiteral("7"));
                QCoreApplication::exit(0);
            },
            [&console] { return console.ReadNumber(); });
        // Still quitting: no one will answer.
        second = WhileReading(
            console, [] {}, [&console] { return console.ReadNumber(); });
    });
    // The application's own loop, so that quitting ends as it does in the
    // program and later tests can wait again.
    QCoreApplication::exec();
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 0);
}

TEST(ConsoleWait, DeletingTheConsoleDuringAReadReturnsZero) {
    auto* window = new QWidget;
    auto* console = new TConsole(window);
    window->show();
    console->Lines().Add("Zahl: ");
    const std::int32_t value = WhileReading(
        *console,
        [console, window] {
            Type(console, QStringLiteral("5"));
            delete window;
        },
        [console] { return console->ReadNumber(); });
    EXPECT_EQ(value, 0);
}

// Stepping back takes away what the undone commands wrote: from the document
// and, beyond its window, from the lines kept aside.
TEST_F(ConsoleTest, RemoveLinesSinceAMarkLeavesExactlyTheEarlierLines) {
    struct Case {
        int Before; // lines before the mark
        int After;  // lines after it
    };
    for (const Case c : {Case{0, 1}, Case{3, 2}, Case{2, 0}, Case{10, TConsole::kShownLines + 7},
                         Case{TConsole::kShownLines + 3, 4}}) {
        Console.ClearLines();
        QString expected;
        for (int i = 0; i < c.Before; ++i) {
            Console.Lines().Add("vorher " + std::to_string(i));
            expected += (i ? "\n" : "") + QStringLiteral("vorher %1").arg(i);
        }
        Console.FlushLines();
        const std::uint64_t mark = Console.Written();
        for (int i = 0; i < c.After; ++i) {
            Console.Lines().Add("nachher " + std::to_string(i));
            if (i % 1000 == 0) {
                Console.FlushLines(); // some flushed, the rest still pending
            }
        }
        Console.RemoveLinesSince(mark);
        EXPECT_EQ(Console.AllText(), expected) << c.Before << " + " << c.After;
        EXPECT_EQ(Console.Written(), mark);
        // Writing goes on right behind the kept lines.
        Console.Lines().Add("weiter");
        Console.FlushLines();
        EXPECT_EQ(Console.AllText(), expected + (c.Before ? "\n" : "") + QStringLiteral("weiter"));
    }
}

TEST_F(ConsoleTest, RemoveLinesSinceAMarkBeforeAClearRemovesOnlyNewerLines) {
    Console.Lines().Add("alt");
    const std::uint64_t mark = Console.Written();
    Console.Lines().Add("weg mit dem Löschen");
    Console.ClearLines();
    Console.Lines().Add("neu 1");
    Console.Lines().Add("neu 2");
    Console.FlushLines();
    Console.RemoveLinesSince(mark);
    EXPECT_EQ(Console.AllText(), QString());
    Console.Lines().Add("neu 3");
    Console.FlushLines();
    const std::uint64_t later = Console.Written();
    Console.Lines().Add("neu 4");
    Console.RemoveLinesSince(later);
    EXPECT_EQ(Console.AllText(), QStringLiteral("neu 3"));
}

} // namespace
} // namespace quarnel
