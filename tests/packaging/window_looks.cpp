// Whether the window looks and speaks as designed with what is installed on
// this system: every tool-bar button and the window have an icon, the tool
// bar fits without its overflow menu, and a question's buttons are German.
// Run in a fresh system root that holds only the package and its
// dependencies, it finds a plugin, icon theme or translation that the
// package fails to depend on. Prints what is wrong; exit 1 then.

#include "common/german.h"
#include "window/main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <cstdio>

namespace {

QStringList Problems(const quarnel::TMainWindow& window) {
    QStringList problems;
    if (window.windowIcon().pixmap(32).isNull()) {
        problems << QStringLiteral("the window has no icon");
    }
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action) &&
                action->icon().pixmap(bar->iconSize()).isNull()) {
                problems << QStringLiteral("tool-bar button without an icon: ") + action->text();
            }
        }
        // Qt's own name for the button that opens the overflow menu.
        const auto* overflow =
            bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        if (overflow && overflow->isVisible()) {
            problems << QStringLiteral("the tool bar does not fit: buttons in its overflow menu");
        }
    }
    QMessageBox question(QMessageBox::Question, QString(), QString(),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList buttons;
    for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        buttons << question.button(button)->text().remove(QLatin1Char('&'));
    }
    if (buttons !=
        QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")}) {
        problems << QStringLiteral("the question's buttons say ") +
                        buttons.join(QStringLiteral(" / "));
    }
    return problems;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quarnel::InstallGerman(app);
    QApplication::setApplicationName(QStringLiteral("Quarnel32 0.3"));
    quarnel::TMainWindow window;
    window.show();
    // Laid out and painted once; Qt's test library is not installed where
    // this runs, only what the package depends on.
    QTimer::singleShot(500, &app, &QApplication::quit);
    QApplication::exec();
    const QStringList problems = Problems(window);
    for (const QString& problem : problems) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
    }
    return problems.isEmpty() ? 0 : 1;
}
