#include "access/focus_return.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace quarnel {

TFocusReturn::TFocusReturn(QWidget* mainWindow) : QObject(mainWindow), FMain(mainWindow) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TFocusReturn::FocusWindowChanged);
}

void TFocusReturn::FocusWindowChanged(QWindow* window) {
    if (window && window != FMain->windowHandle() &&
        window->transientParent() == FMain->windowHandle()) {
        connect(window, &QWindow::visibleChanged, this, &TFocusReturn::DialogVisibleChanged,
                Qt::UniqueConnection);
    }
}

void TFocusReturn::DialogVisibleChanged(bool visible) {
    if (visible) {
        return;
    }
    // Once the dialog is gone: if the keys went to a window of their own
    // (the desktop's choice, another dialog), they stay there.
    QTimer::singleShot(0, this, [this] {
        const QWindow* keys = QGuiApplication::focusWindow();
        if ((!keys || !keys->isVisible()) && FMain->isVisible()) {
            FMain->activateWindow();
        }
    });
}

} // namespace quarnel
