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
