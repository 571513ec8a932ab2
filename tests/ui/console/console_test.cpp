// The console with real key, mouse and clipboard events: what a read returns
// for what is typed, how the earlier output is protected, how lines reach the
// screen, and how a pending read ends.

#include "console/console.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <ostream>

namespace quarnel {
namespace {

const std::string kOutput = "Ausgabe 1\nBitte geben Sie eine Zahl ein: ";

// The console's text as UTF-8, for readable failures.
std::string Shown(const TConsole& console) {
    return console.toPlainText().toStdString();
}

// Types into the widget: plain characters, and named keys in braces.
void Type(QWidget* widget, const QString& keys) {
    static const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {QStringLiteral("Left"), {Qt::Key_Left, Qt::NoModifier}},
        {QStringLiteral("Home"), {Qt::Key_Home, Qt::NoModifier}},
        {QStringLiteral("End"), {Qt::Key_End, Qt::NoModifier}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, Qt::NoModifier}},
        {QStringLiteral("Enter"), {Qt::Key_Return, Qt::NoModifier}},
        {QStringLiteral("ShiftLeft"), {Qt::Key_Left, Qt::ShiftModifier}},
        {QStringLiteral("SelectAll"), {Qt::Key_A, Qt::ControlModifier}},
        {QStringLiteral("Cut"), {Qt::Key_X, Qt::ControlModifier}},
        {QStringLiteral("Paste"), {Qt::Key_V, Qt::ControlModifier}},
        {QStringLiteral("WordBS"), {Qt::Key_Backspace, Qt::ControlModifier}},
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == u'{') {
            const qsizetype close = keys.indexOf(u'}', i);
            const auto key = named.find(keys.mid(i + 1, close - i - 1));
            if (close < 0 || key == named.end()) {
                ADD_FAILURE() << "unknown key in " << keys.toStdString();
                return;
            }
            QTest::keyClick(widget, key->second.first, key->second.second);
            i = close;
        } else if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            // QTest only types Latin-1; other characters come as the bare text
            // an input device would send.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }
}

// Ends a read that nothing else ended, so a broken console fails the test
// instead of hanging it.
class TWatchdog {
public:
    explicit TWatchdog(TConsole& console) {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, [console = QPointer<TConsole>(&console)] {
            ADD_FAILURE() << "the read did not end";
            if (console) {
                console->CancelInput();
            } else {
                QCoreApplication::exit(1);
            }
        });
        Timer.start(5000);
    }

private:
    QTimer Timer;
};

// Runs the actions inside the wait of the read, which must end it.
template <typename Read>
auto WhileReading(TConsole& console, std::function<void()> actions, Read read) {
    TWatchdog watchdog(console);
    QTimer::singleShot(0, &console, std::move(actions));
    return read();
}

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        Console.resize(480, 320);
        Console.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Console));
    }

    // Earlier output and the prompt, as the window writes them before a read.
    void WritePrompt() {
        Console.Lines().Add("Ausgabe 1");
        Console.Lines().Add("Bitte geben Sie eine Zahl ein: ");
    }

    std::int32_t ReadNumberWhile(std::function<void()> actions) {
        WritePrompt();
        return WhileReading(Console, std::move(actions), [this] { return Console.ReadNumber(); });
    }
    std::int32_t ReadNumberTyping(const QString& keys) {
        return ReadNumberWhile([this, keys] { Type(&Console, keys); });
    }
    std::string ReadTextTyping(const QString& keys) {
        WritePrompt();
        return WhileReading(
            Console, [this, keys] { Type(&Console, keys); }, [this] { return Console.ReadText(); });
    }

    void ExpectReadOver() const {
        EXPECT_EQ(Console.InputMode, 0);
        EXPECT_TRUE(Console.isReadOnly());
    }

    TConsole Console;
};

enum class TRead { Number, Text };

struct TReadCase {
    TRead Read;
    const char* Name;
    const char* Keys;
    // The number in decimal, or the text as Windows-1252 bytes.
    const char* Result;
    // What stands behind the prompt afterwards, as UTF-8.
    const char* Shown;
};

void PrintTo(const TReadCase& c, std::ostream* os) {
    *os << c.Keys;
}

constexpr TRead kNumber = TRead::Number;
constexpr TRead kText = TRead::Text;

const TReadCase kReadCases[] = {
    {kNumber, "MinusAlone", "-{Enter}", "0", "-"},
    {kNumber, "Negative", "-12{Enter}", "-12", "-12"},
    {kNumber, "LeadingZeros", "007{Enter}", "7", "007"},
    {kNumber, "Largest", "2147483647{Enter}", "2147483647", "2147483647"},
    {kNumber, "Smallest", "-2147483648{Enter}", "-2147483648", "-2147483648"},
    {kNumber, "BeyondRange", "2147483648{Enter}", "0", "2147483648"},
    {kNumber, "LettersAndBlanksRefused", "1a 2Z$3{Enter}", "123", "123"},
    {kNumber, "MinusAfterDigitsRefused", "12-{Enter}", "12", "12"},
    {kNumber, "MinusAtInputStart", "12{Left}{Left}-{Enter}", "-12", "-12"},
    {kNumber, "BackspaceDeletesDigits", "123{BS}{Enter}", "12", "12"},
    {kNumber, "BackspaceStopsAtInputStart", "12{BS}{BS}{BS}{BS}7{Enter}", "7", "7"},
    {kNumber, "BackspaceOnSelectionFromInputStart", "12{ShiftLeft}{ShiftLeft}{BS}{Enter}", "12",
     "12"},
    // Typed before the input start, any character is let through and lands at
    // the input start: "x10" is hexadecimal.
    {kNumber, "LeftAtInputStartThenTyping", "{Left}x10{Enter}", "16", "x10"},
    {kNumber, "EnterBeforeInputStartInserted", "5{Home}{Enter}", "5", "\n5"},
    {kNumber, "NothingTyped", "{Enter}", "0", ""},
    {kNumber, "WordDeletionWithinInput", "12{WordBS}3{Enter}", "3", "3"},
    // The clipboard holds "42".
    {kNumber, "PasteShortcutLandsInInput", "1{SelectAll}{Paste}{End}{Enter}", "421", "421"},
    {kNumber, "CutShortcutKeepsOutput", "12{SelectAll}{Cut}{Enter}", "12", "12"},
    // In text mode Enter is inserted where the caret stands.
    {kText, "Words", "Hallo Welt{Enter}", "Hallo Welt", "Hallo Welt\n"},
    {kText, "BlanksTrimmed", "  ab  {Enter}", "ab", "  ab  \n"},
    {kText, "InnerLineBreakKept", "ab{Left}{Enter}", "a\nb", "a\nb"},
    {kText, "LineBreakAtStartTrimmed", "ab{Left}{Left}{Enter}", "ab", "\nab"},
    {kText, "MinusAnywhere", "a-1{Left}{Left}-{End}{Enter}", "a--1", "a--1\n"},
    {kText, "BackspaceStopsAtInputStart", "ab{BS}{BS}{BS}c{Enter}", "c", "c\n"},
    {kText, "NothingTyped", "{Enter}", "", "\n"},
    {kText, "OnlyWindows1252",
     "a\xC5\x82"
     "b\xE2\x82\xAC{Enter}",
     "ab\x80", "ab\xE2\x82\xAC\n"},
};

class ConsoleInput : public ConsoleTest, public testing::WithParamInterface<TReadCase> {};

TEST_P(ConsoleInput, ReturnsWhatWasTyped) {
    QGuiApplication::clipboard()->setText(QStringLiteral("42"));
    const TReadCase& c = GetParam();
    const QString keys = QString::fromUtf8(c.Keys);
    const std::string result =
        c.Read == kNumber ? std::to_string(ReadNumberTyping(keys)) : ReadTextTyping(keys);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(Shown(Console), kOutput + c.Shown);
    EXPECT_TRUE(Console.InputDone);
    ExpectReadOver();
}

INSTANTIATE_TEST_SUITE_P(Typing, ConsoleInput, testing::ValuesIn(kReadCases), [](const auto& info) {
    return (info.param.Read == kNumber ? "Number" : "Text") + std::string(info.param.Name);
});

TEST_F(ConsoleTest, ClickIntoEarlierOutputPutsTheCaretBack) {
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12"));
        QTextCursor inOutput(Console.document());
        inOutput.setPosition(3);
        QTest::mouseClick(Console.viewport(), Qt::LeftButton, {},
                          Console.cursorRect(inOutput).center());
        EXPECT_EQ(Console.textCursor().position(), Console.InputStart);
        EXPECT_FALSE(Console.textCursor().hasSelection());
        Type(&Console, QStringLiteral("3{End}{Enter}"));
    });
    EXPECT_EQ(value, 312);
    EXPECT_EQ(Shown(Console), kOutput + "312");
}

TEST_F(ConsoleTest, WordDeletionStopsBeforeTheInputStart) {
    // Without a blank after the prompt, the word before the caret begins in
    // the prompt.
    Console.Lines().Add("Wert");
    const std::int32_t value = WhileReading(
        Console, [this] { Type(&Console, QStringLiteral("12{WordBS}{Enter}")); },
        [this] { return Console.ReadNumber(); });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Shown(Console), "Wert12");
}

// The standard pop-up menu of the console, as a right click opens it.
QMenu* OpenContextMenu(TConsole& console) {
    const QPoint at = console.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, console.viewport()->mapToGlobal(at));
    QApplication::sendEvent(console.viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* MenuAction(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    ADD_FAILURE() << "no " << name << " in the pop-up menu";
    return nullptr;
}

TEST_F(ConsoleTest, PopupMenuRefusesEditsReachingIntoTheOutput) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12{SelectAll}"));
        QMenu* menu = OpenContextMenu(Console);
        ASSERT_NE(menu, nullptr);
        for (const char* name : {"edit-cut", "edit-paste", "edit-delete"}) {
            if (QAction* action = MenuAction(menu, name)) {
                EXPECT_FALSE(action->isEnabled()) << name;
                action->trigger();
            }
        }
        menu->close();
        EXPECT_EQ(Shown(Console), kOutput + "12");
        Console.CancelInput();
    });
    EXPECT_EQ(value, 12);
}

TEST_F(ConsoleTest, PopupMenuCutsWithinTheInput) {
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("123{ShiftLeft}"));
        QMenu* menu = OpenContextMenu(Console);
        ASSERT_NE(menu, nullptr);
        if (QAction* cut = MenuAction(menu, "edit-cut")) {
            EXPECT_TRUE(cut->isEnabled());
            cut->trigger();
        }
        menu->close();
        Type(&Console, QStringLiteral("{Enter}"));
    });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3"));
}

TEST_F(ConsoleTest, PasteBeforeTheInputStartIsRefused) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    const std::int32_t value = ReadNumberWhile([this] {
        Type(&Console, QStringLiteral("12{Home}"));
        Console.paste();
        Type(&Console, QStringLiteral("{End}{Enter}"));
    });
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Shown(Console), kOutput + "12");
}

TEST_F(ConsoleTest, PasteOfTextWindows1252CannotHoldIsRefused) {
    QGuiApplication::clipboard()->setText(QStringLiteral("a\u0142b"));
    const std::string text = ReadTextTyping(QStringLiteral("x{Paste}{Enter}"));
    EXPECT_EQ(text, "x");
}

TEST_F(ConsoleTest, TypingOutsideAReadChangesNothing) {
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    WritePrompt();
    Console.FlushLines();
    Type(&Console, QStringLiteral("12a-{BS}{WordBS}{Paste}{Enter}"));
    EXPECT_EQ(Shown(Console), kOutput);
    EXPECT_FALSE(Console.InputDone);
}

TEST_F(ConsoleTest, ClearingDuringAReadKeepsTheInputStart) {
    std::int32_t start = -1;
    const std::int32_t value = ReadNumberWhile([this, &start] {
        start = Console.InputStart;
        Console.ClearLines();
        Type(&Console, QStringLiteral("12{Enter}"));
    });
    EXPECT_EQ(start, static_cast<std::int32_t>(kOutput.size()));
    EXPECT_EQ(Console.InputStart, start);
    // All that was typed now lies before the input start.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Shown(Console), "12\n");
}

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

// The lines a console should hold, oldest first, as the console is fed.
class TLineModel {
public:
    explicit TLineModel(TConsole& console) : Console(console) {}

    void Add(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string line = prefix + " " + std::to_string(i);
            Console.Lines().Add(line);
            Lines.push_back(line);
        }
    }
    void Flush() {
        Console.FlushLines();
        while (Lines.size() > static_cast<std::size_t>(TConsole::kMaxLines)) {
            Lines.pop_front();
        }
    }
    std::size_t Count() const { return Lines.size(); }
    std::string All() const {
        std::string all;
        for (const std::string& line : Lines) {
            all += (all.empty() ? "" : "\n") + line;
        }
        return all;
    }

private:
    TConsole& Console;
    std::deque<std::string> Lines;
};

// Not EXPECT_EQ: a difference would print megabytes.
void ExpectHolds(const TConsole& console, const TLineModel& model) {
    const QString all = console.AllText();
    EXPECT_EQ(console.LineCount(), static_cast<int>(model.Count()));
    EXPECT_TRUE(all.toStdString() == model.All())
        << "first line " << all.section(u'\n', 0, 0).toStdString() << ", last line "
        << all.section(u'\n', -1).toStdString();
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
        const std::int32_t start = Console.InputStart;
        Console.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        Settle();
        EXPECT_GT(Console.InputStart, start);
        EXPECT_TRUE(Console.toPlainText().left(Console.InputStart).endsWith(u": "));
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
    EXPECT_TRUE(Console.toPlainText().left(Console.InputStart).endsWith(u": "));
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
    EXPECT_FALSE(Console.InputDone);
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

} // namespace
} // namespace quarnel
