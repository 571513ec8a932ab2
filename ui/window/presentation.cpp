/*
 * Enter notes the zoom steps, window state and geometry, then goes full screen and raises the
 * zoom; Leave puts the state and steps back. Each does nothing when the mode already matches, so
 * the checked action follows FActive. An application-wide event filter ends the mode when plain
 * Escape is pressed in the window.
 */
#include "window/presentation.h"

#include "zoom/zoom.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include <algorithm>

namespace quarnel {

TPresentation::TPresentation(QMainWindow* window, TZoom& zoom, QAction* action)
    : QObject(window), FWindow(window), FZoom(zoom), FAction(action) {
    FAction->setCheckable(true);
    // Escape ends the mode wherever the focus is in the window, before a
    // pane could take the key for itself.
    qApp->installEventFilter(this);
}

void TPresentation::Toggle() {
    if (FActive) {
        Leave();
    } else {
        Enter();
    }
}

void TPresentation::Enter() {
    if (FActive) {
        return;
    }
    FActive = true;
    FStepsBefore = FZoom.Steps();
    FStateBefore = FWindow->windowState();
    FGeometry = FWindow->saveGeometry();
    // The minimized flag is dropped so the full screen shows. The zoom only rises: 3 steps becomes
    // 10, while 12 stays 12.
    FWindow->setWindowState((FStateBefore & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    FZoom.SetSteps(std::max(FStepsBefore, kSteps));
    FAction->setChecked(true);
}

void TPresentation::Leave() {
    if (!FActive) {
        return;
    }
    FActive = false;
    FWindow->setWindowState(FStateBefore);
    FZoom.SetSteps(FStepsBefore);
    FAction->setChecked(false);
}

bool TPresentation::eventFilter(QObject* watched, QEvent* event) {
    if (!FActive ||
        (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only unmodified Escape, sent to this window or a widget inside it, is taken. Other keys and
    // windows pass on.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !widget ||
        (widget != FWindow && !FWindow->isAncestorOf(widget))) {
        return false;
    }
    // Both events are consumed, so no shortcut or pane acts on Escape. Only the key press leaves
    // the mode.
    if (event->type() == QEvent::KeyPress) {
        Leave();
    }
    event->accept();
    return true;
}

} // namespace quarnel
