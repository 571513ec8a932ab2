// A run at a set tempo: every executed line is shown before the next one
// runs, and the window stays alive while it waits.

#include "run/run_control.h"

#include "values/value_view.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace quarnel {

void TRunControl::SetTempo(int commandsPerSecond) {
    FTempo = std::max(0, commandsPerSecond);
    if (FState == TRunState::Running || FState == TRunState::RunningAtTempo) {
        Enter(RunningState());
    }
    // The new tempo counts from now.
    FTempoClock.start();
    FTempoDeadlineNs = 0;
    EndTempoWait();
}

void TRunControl::EndTempoWait() {
    if (FTempoWait) {
        FTempoWait->quit();
    }
}

void TRunControl::ShowTempoStep() {
    const std::uint64_t executed = FInterpreter->GetExecutedCount();
    if (executed == FTempoShown) {
        return; // a blank or label line: nothing to show, no time to take
    }
    FTempoShown = executed;
    FlushView();
    ShowPaused();
    // The deadlines stand on a fixed grid, so the rate holds however long
    // showing takes; a run that fell behind starts a new grid.
    const qint64 intervalNs = 1'000'000'000 / FTempo;
    FTempoDeadlineNs += intervalNs;
    const qint64 now = FTempoClock.nsecsElapsed();
    if (FTempoDeadlineNs < now - intervalNs) {
        FTempoDeadlineNs = now;
    }
    if (FTempoDeadlineNs > now && !FInterpreter->AbortPending() && !FInterpreter->PausePending()) {
        QEventLoop wait;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setSingleShot(true);
        connect(&tick, &QTimer::timeout, &wait, &QEventLoop::quit);
        tick.start(static_cast<int>((FTempoDeadlineNs - now + 999'999) / 1'000'000));
        FTempoWait = &wait;
        wait.exec();
        FTempoWait = nullptr;
    }
    FViews.Values->BeginChanges();
    FPumpClock.start();
}

} // namespace quarnel
