/*
 * Holds one zoom level in steps, clamped to the header's limits, and passes every change first to
 * the registered followers and then to the changed signal. An application-wide event filter turns
 * Ctrl+wheel over the window or any widget inside it into steps. The level is stored and read back
 * through a saved choice named "Zoom".
 */
#include "zoom/zoom.h"

#include "choice/saved_choice.h"

#include <QApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace quarnel {

namespace {

// One saved choice for the whole process, built on first use. Reading accepts only values that
// convert to int, so a stored non-number reads as nothing and Restore falls back to 0.
const TSavedChoice<int>& Setting() {
    static const TSavedChoice<int> setting(
        "Zoom",
        [](const QVariant& stored) -> std::optional<int> {
            bool ok = false;
            const int steps = stored.toInt(&ok);
            return ok ? std::optional<int>(steps) : std::nullopt;
        },
        [](int steps) { return QVariant(steps); });
    return setting;
}

} // namespace

TZoom::TZoom(QWidget* window) : QObject(window), FWindow(window) {
    // The panes have scroll areas that take the wheel for themselves, so the
    // wheel is looked at before any of them sees it.
    qApp->installEventFilter(this);
}

void TZoom::SetSteps(int steps) {
    // Clamping comes before the comparison, so ZoomIn at kMaxSteps clamps 21 back to 20, finds it
    // equal and returns without calling anyone.
    steps = std::clamp(steps, kMinSteps, kMaxSteps);
    if (steps == FSteps) {
        return;
    }
    FSteps = steps;
    for (const auto& follower : FFollowers) {
        follower(FSteps);
    }
    emit changed(FSteps);
}

void TZoom::Restore() {
    SetSteps(Setting().Stored().value_or(0));
}

void TZoom::Remember() const {
    Setting().Store(FSteps);
}

std::optional<int> TZoom::Remembered() {
    return Setting().Stored();
}

void TZoom::Follow(QWidget* widget, std::function<void()> fit) {
    // The font is captured once, here. Each later step scales this copy, so a 10 pt font at step 5
    // becomes 15 pt and does not compound on a size that is already zoomed.
    const QFont designed = widget->font();
    QPointer<QWidget> guarded(widget);
    Follow([guarded, designed, fit = std::move(fit)](int steps) {
        // If the widget dies before the zoom, the QPointer turns this follower into a no-op,
        // though it stays in the list.
        if (!guarded) {
            return;
        }
        QFont font = designed;
        font.setPointSizeF(designed.pointSizeF() * Factor(steps));
        guarded->setFont(font);
        if (fit) {
            fit();
        }
    });
}

void TZoom::Follow(std::function<void(int steps)> apply) {
    if (FSteps != 0) {
        apply(FSteps);
    }
    FFollowers.push_back(std::move(apply));
}

bool TZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) {
        return false;
    }
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget ||
        (widget != FWindow && !FWindow->isAncestorOf(widget))) {
        return false;
    }
    // A notch is 120; touchpads send smaller parts of it.
    FWheel += wheel->angleDelta().y();
    // Remainders carry over between events. For example, three touchpad deltas of 50 add up to
    // 150, which gives one ZoomIn and leaves 30 for the next event.
    while (FWheel >= 120) {
        FWheel -= 120;
        ZoomIn();
    }
    while (FWheel <= -120) {
        FWheel += 120;
        ZoomOut();
    }
    return true;
}

} // namespace quarnel
