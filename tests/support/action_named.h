#pragma once
// A window's action by its object name, for tables of cases that name their
// commands as text; a name no action has fails the test instead of crashing it.

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

namespace quarnel::test {

inline QAction* ActionNamed(QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!action) {
        ADD_FAILURE() << "no action " << name;
        static QAction none;
        return &none;
    }
    return action;
}

} // namespace quarnel::test
