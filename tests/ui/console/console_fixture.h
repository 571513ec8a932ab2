#pragma once
// The console with real key, mouse and clipboard events: typing helpers, a
// watchdog for reads that never end, and a console shown in a window.

#include "console/console.h"
#include "console_probe.h"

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

namespace quarnel::test {

const std::string kOutput = "Ausgabe 1\nBitte geben Sie eine Zahl ein: ";

// The console's text as UTF-8, for readable failures.
inline std::string Shown(const TConsole& console) {
    return console.toPlainText().toStdString();
}

// Types into the widget: plain characters, and named keys in braces.
inline void Type(QWidget* widget, const QString& keys) {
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

// The lines a console should hold, oldest first, as the console is fed.
class TLineModel {
public:
    // On a new or just cleared console; its count of written lines goes on.
    explicit TLineModel(TConsole& console)
        : Console(console), Written(console.Written()), ClearedAt(console.Written()) {}

    void Add(const std::string& prefix, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string line = prefix + " " + std::to_string(i);
            Console.Lines().Add(line);
            Lines.push_back({Written++, line});
        }
    }
    void Flush() {
        Console.FlushLines();
        while (Lines.size() > static_cast<std::size_t>(TConsole::kMaxLines)) {
            Lines.pop_front();
        }
    }
    void Clear() {
        Console.ClearLines();
        Lines.clear();
        ClearedAt = Written;
    }
    // What RemoveLinesSince leaves of the lines written until the mark.
    void RemoveSince(std::uint64_t mark) {
        Console.RemoveLinesSince(mark);
        Flush();
        while (!Lines.empty() && Lines.back().first >= mark) {
            Lines.pop_back();
        }
        Written = std::min(Written, std::max(mark, ClearedAt));
    }
    std::size_t Count() const { return Lines.size(); }
    std::uint64_t Marked() const { return Written; }
    std::string All() const {
        std::string all;
        for (const auto& line : Lines) {
            all += (all.empty() ? "" : "\n") + line.second;
        }
        return all;
    }

private:
    TConsole& Console;
    // Each with the number of lines written before it.
    std::deque<std::pair<std::uint64_t, std::string>> Lines;
    std::uint64_t Written;
    std::uint64_t ClearedAt;
};

// Not EXPECT_EQ: a difference would print megabytes.
inline void ExpectHolds(const TConsole& console, const TLineModel& model) {
    const QString all = console.AllText();
    EXPECT_EQ(console.LineCount(), static_cast<int>(model.Count()));
    EXPECT_EQ(console.Written(), model.Marked());
    EXPECT_TRUE(all.toStdString() == model.All())
        << "first line " << all.section(u'\n', 0, 0).toStdString() << ", last line "
        << all.section(u'\n', -1).toStdString();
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
        EXPECT_FALSE(Console.ReadPending());
        EXPECT_TRUE(Console.isReadOnly());
    }

    TConsole Console;
};

// The standard pop-up menu of the console, as a right click opens it.
inline QMenu* OpenContextMenu(TConsole& console) {
    const QPoint at = console.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, console.viewport()->mapToGlobal(at));
    QApplication::sendEvent(console.viewport(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

inline QAction* MenuAction(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    ADD_FAILURE() << "no " << name << " in the pop-up menu";
    return nullptr;
}

} // namespace quarnel::test
