#pragma once
// The run control: owns the interpreter and everything around one run or step
// sequence — the syntax test before it, the state of the run, the event pump
// that keeps the window alive, the batched view updates, the number prompt and
// the program's end. The window only connects it to its widgets and actions.

#include "quarnel_interpreter.h"
#include "run/run_state.h"
#include "step_history.h"
#include "syntax.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QListWidget;

namespace quarnel {

class TCodeEditor;
class TConsole;
class TRunMarks;
class TValueModel;

// The widgets a run reads from and writes to.
struct TRunViews {
    TCodeEditor* Editor = nullptr;     // the program text
    TConsole* Console = nullptr;       // trace lines, prompts and typed numbers
    TValueModel* Values = nullptr;     // registers, flags and cells
    QListWidget* ErrorList = nullptr;  // the syntax test's messages
    TRunMarks* Marks = nullptr;        // breakpoints and the executing line
    std::function<void()> ShowConsole; // brings the console to the front
};

class TRunControl : public QObject {
    Q_OBJECT
public:
    // Whether a screen reader or another assistive tool is connected; a
    // benchmark stands in for one.
    static bool (*AssistiveToolActive)();

    TRunControl(TSyntax& syntax, TRunViews views, QObject* parent = nullptr);
    ~TRunControl() override;

    TRunState State() const { return FState; }
    // A run or step sequence has begun and not ended; paused included.
    bool InProgress() const { return quarnel::InProgress(FState); }
    TQuarnelInterpreter& Interpreter() { return *FInterpreter; }

    // The commands. An error escaping them leaves the state as it was before.
    // CheckSyntax: true when the test passed.
    bool CheckSyntax();
    void Run();
    void Step();
    void Abort();
    // Fortsetzen: runs a paused sequence on, with the same copy of the
    // source, to the next breakpoint or the end.
    void Continue();
    // From Idle a run, from a paused sequence Fortsetzen, either stopping
    // before the caret's line as before a breakpoint.
    void RunToCursor();
    // Anhalten: the run pauses after its current line.
    void Pause();
    // New and Open: the text the history belongs to is gone, so there is
    // no way back into it.
    void ForgetHistory();
    // Schritt zurück: undoes the last executed command of the current or the
    // last ended run or sequence, which is then paused before it.
    void StepBack();
    // Commands per second for Run and Fortsetzen; 0 runs at full speed.
    // Below it every executed line is shown before the next one runs.
    void SetTempo(int commandsPerSecond);
    int Tempo() const { return FTempo; }
    const TStepHistory& History() const { return FHistory; }
    // Runs the program on a fresh machine (all registers and cells 0, as
    // grading runs a test case) with the given numbers typed at the
    // prompts; once they are used up a prompt gets an empty line and reads
    // 0, as in grading. title: a line the console shows first.
    void Replay(const std::vector<std::string>& inputs, const std::string& title);

    // Writes what the run produced since the last repaint into the widgets.
    void FlushView();
    // The window is closing: a program that executes stops after its
    // current line, a pending prompt returns, and stoppedForClose fires once
    // the command has returned. Nothing starts afterwards.
    void StopForClose();

signals:
    void stateChanged(TRunState state);
    // The commands executed in the current run or step sequence.
    void executedCountChanged(quint64 count);
    void stoppedForClose();

private:
    void ConnectInterpreter();
    // The one place the state changes. A state that could go back comes
    // without the way back when the history is empty; Closing is final.
    void Enter(TRunState state);
    // The state of a run that executes now: at the tempo, a replay or not.
    TRunState RunningState() const;
    bool SyntaxTest();
    // Run and Step: the state while executing, after a failed syntax test and
    // after a body that did not end the program.
    void Execute(TRunState executing, TRunState refused, TRunState afterwards,
                 const std::function<void()>& body);
    // Run from line 0 and Continue; extraStop: an editor line to stop
    // before once, or -1.
    void RunFromStart(int extraStop);
    void RunOn(int extraStop);
    void PassBlankLines();
    // Execute or Continue; extraStop: a line of the running copy, or -1.
    void RunWithStops(bool fromStart, std::int32_t extraStop);
    void BreakpointsChanged();
    // The running copy's lines before which a run stops: the breakpoints
    // read now from the editor, and extraStop.
    std::vector<std::int32_t> StopLines(std::int32_t extraStop) const;
    void EndReplay();
    // After a run that may have paused: the paused state with its marks.
    void SettleRun();
    void ShowPaused();
    void ShowEnd();
    void BeginExecuting();
    void EndExecuting();
    // Lets the window breathe during a run: a cheap clock check per line.
    void Pump();
    // At a set tempo: shows the line just executed and waits for its turn.
    void ShowTempoStep();
    void EndTempoWait();
    void ReadNumber(std::int32_t& value);
    void ResetMachine();
    void ProgramEnd();

    TSyntax& FSyntax;
    TRunViews FViews;
    std::unique_ptr<TQuarnelInterpreter> FInterpreter;
    TRunState FState = TRunState::Idle;
    // The numbers of a replayed test case still to be typed: set while the
    // sequence that began as a replay lasts.
    std::optional<std::deque<std::string>> FReplayInputs;
    // The numbers typed so far, each with the console line its prompt got.
    std::vector<std::pair<std::uint64_t, std::string>> FReplayTaken;
    // During a run: the breakpoints changed, and Anhalten was given.
    bool FStopsChanged = false;
    bool FPauseWanted = false;
    QElapsedTimer FPumpClock;
    int FLinesSincePump = 0;
    QElapsedTimer FViewClock;
    // The last syntax test and the text it examined.
    struct TTestResult {
        std::uint64_t Revision;
        bool Passed;
        QStringList Messages;
    };
    std::uint64_t FTextRevision = 0;
    std::optional<TTestResult> FTested;

    TStepHistory FHistory;
    int FTempo = 0;
    qint64 FTempoDeadlineNs = 0;
    QElapsedTimer FTempoClock;
    std::uint64_t FTempoShown = 0;
    QEventLoop* FTempoWait = nullptr;
};

} // namespace quarnel
