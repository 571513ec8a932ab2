// Every dialog of the workbench, opened and closed from the keyboard on a
// real X server: it opens with the focus on one of its own controls, Tab
// stays among them, and once Escape has closed it the keys are back where
// they were, in the editor, without a click.

#include "common/error_box.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "window/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quarnel {
namespace {

// What the test found in the dialog while it was open.
struct TSeen {
    bool Opened = false;
    bool FocusInside = false;
    bool TabStayedInside = true;
    int Controls = 0; // distinct controls Tab reached
};

// Waits for a window other than the main one to be active, looks at its
// focus, walks it with Tab and closes it with Escape.
void InspectNextDialog(TMainWindow& main, TSeen& seen) {
    auto* poll = new QTimer(&main);
    QObject::connect(poll, &QTimer::timeout, &main, [&main, &seen, poll] {
        QWidget* active = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        if (!active || active == &main || !focus) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        seen.Opened = true;
        seen.FocusInside = focus->window() == active;
        std::set<QWidget*> reached;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now->window() != active) {
                seen.TabStayedInside = false;
                break;
            }
            reached.insert(now);
        }
        seen.Controls = static_cast<int>(reached.size());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : active,
                        Qt::Key_Escape);
    });
    poll->start(50);
}

TEST(DialogFocus, EveryDialogKeepsTheFocusAndGivesItBack) {
    TErrorBox::Show = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, QStringLiteral("Quarnel32"), text);
    };
    TMainWindow window(QStringLiteral("/nonexistent/Syntax.ini"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        const char* Name;
        std::function<void()> Open;
    };
    const Case cases[] = {
        {"Info", [&] { window.Actions()[TActionId::About]->trigger(); }},
        {"Suchen", [&] { window.Actions()[TActionId::Find]->trigger(); }},
        {"Suchen und Ersetzen", [&] { window.Actions()[TActionId::Replace]->trigger(); }},
        {"Öffnen", [&] { window.Actions()[TActionId::Open]->trigger(); }},
        {"Speichern unter", [&] { window.Actions()[TActionId::SaveAs]->trigger(); }},
        {"Frage vor Neu",
         [&] {
             window.Editor()->setText(QStringLiteral("data 1\nend."));
             window.Actions()[TActionId::New]->trigger();
         }},
        {"Fehlermeldung",
         [&] { window.Document().OpenFile(QStringLiteral("/nonexistent/x.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window.Editor()->setFocus();
        TSeen seen;
        InspectNextDialog(window, seen);
        c.Open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen.Opened; }, 5000));
        EXPECT_TRUE(seen.FocusInside);
        EXPECT_TRUE(seen.TabStayedInside);
        EXPECT_GE(seen.Controls, 1);
        // Activation travels through the X server.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == window.Editor(); }, 3000))
            << "focus on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }
    window.Editor()->setModified(false);
}

} // namespace
} // namespace quarnel
