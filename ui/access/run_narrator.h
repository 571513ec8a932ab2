#pragma once
// Tells the screen reader what a run does: where it paused, how it ended,
// that it waits for a number, what the syntax test found. It only listens to
// the run control, the console and the error list. During a run at full
// speed it says nothing until the end; at a slow tempo each executed line.

#include "run/run_state.h"

#include <QObject>

#include <cstdint>

class QAction;
class QListWidget;

namespace quarnel {

class TAnnouncer;
class TConsole;
class TRunControl;
class TRunMarks;

class TRunNarrator : public QObject {
    Q_OBJECT
public:
    // Up to this tempo (commands per second) every executed line is read;
    // faster, a reader would lag ever further behind.
    static constexpr int kSpokenTempo = 1;

    // checkSyntax: the Syntaxtest action; its passed tests are read too.
    // marks: tells a breakpoint from the caret's line of Bis Cursor ausführen.
    TRunNarrator(TRunControl& run, TConsole* console, QListWidget* errorList, QAction* checkSyntax,
                 const TRunMarks& marks, TAnnouncer& announcer, QObject* parent);

private:
    void StateChanged(TRunState state);
    void TellPause();
    void TellEnd(std::uint64_t writtenBefore);
    void TellTempoLine();
    void ErrorListFilled();
    QString LineText(std::int32_t line) const;
    bool IsBreakpoint(std::int32_t runningLine) const;
    // The console's newest line that reports a failure, empty when none.
    QString FailureMessage() const;

    TRunControl& FRun;
    TConsole* FConsole;
    QListWidget* FErrorList;
    const TRunMarks& FMarks;
    TAnnouncer& FAnnouncer;
    TRunState FState = TRunState::Idle;
    // Lines the console had collected when the current run or step began.
    std::uint64_t FWrittenAtStart = 0;
    bool FListCheckQueued = false;
    bool FExplicitTest = false;
};

} // namespace quarnel
