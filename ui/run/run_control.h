#pragma once
// The run control: owns the interpreter and everything around one run or step
// sequence — the syntax test before it, the one state of the run with the
// moves between states, the slices that drive a run from the event loop, the
// batched view updates, the number prompt and the program's end. The window
// only connects it to its widgets and actions.

#include "quarnel_interpreter.h"
#include "run/run_state.h"
#include "step_history.h"
#include "syntax.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Why a sequence paused, for those who tell the user.
enum class TPauseReason : std::uint8_t { Step, Breakpoint, Request, StepBack };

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

    // The commands; each does nothing where the state's row does not allow
    // it. An error escaping them leaves the state as it was before.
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
    // Anhalten: the run pauses after its current line (during a prompt,
    // after the number).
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
    // The window closes: a run ends, a pending prompt with it, and nothing
    // starts any more.
    void Close();

    // Writes what the run produced since the last repaint into the widgets.
    void FlushView();

signals:
    void stateChanged(TRunState state);
    // The commands executed in the current run or step sequence.
    void executedCountChanged(quint64 count);
    // A sequence paused before the command on this editor line.
    void paused(int line, TPauseReason reason);
    // A run or sequence ended: as written, by a failure, or aborted; line
    // is the editor line the end marks, -1 for none.
    void ended(int line);
    void failed(int line);
    void aborted(int line);
    // A read waits at the prompt; line is the read's editor line.
    void numberWanted(int line);

private:
    void ConnectInterpreter();
    // Hands the machine's registers and changed cells to the value list.
    void TakeValues();
    // The one place the state changes. A state that could go back comes
    // without the way back when the history is empty; Closing is final.
    void Enter(TRunState state);
    // The state of a run that executes now: at the tempo, a replay or not.
    TRunState RunningState() const;
    bool SyntaxTest();
    // Run from line 0; extraStop: an editor line to stop before once, or -1.
    void RunFromStart(int extraStop);
    // Fortsetzen from a pause; extraStop as for RunFromStart.
    void RunOn(int extraStop);
    void PassBlankLines();
    void BreakpointsChanged();
    // The running copy's lines before which a run stops: the breakpoints
    // read now from the editor, and the run's extra stop.
    std::vector<std::int32_t> StopLines() const;
    void EndReplay();
    void ResetMachine();
    void ProgramEnd();
    void BeginExecuting();

    // Driving (run_drive.cpp): one turn of the drive timer.
    void Drive();
    // Runs lines until the slice's time is up or the run leaves Running.
    void RunForSlice();
    // At a tempo: runs to the end of the next command, then shows it.
    void RunOneCommand();
    // Moves the state after the engine stopped a slice, a step or a read;
    // step: the status is a Step's.
    void Settle(TRunStatus status, bool step);
    // A replayed case's read gets the case's next number.
    TRunStatus AnswerFromReplay();
    void AskForNumber();
    void NumberEntered();
    void ShowPaused();
    void ShowEnd();
    void StartDriving();

    TSyntax& FSyntax;
    TRunViews FViews;
    std::unique_ptr<TQuarnelInterpreter> FInterpreter;
    TRunState FState = TRunState::Idle;
    // The numbers of a replayed test case still to be typed: set while the
    // sequence that began as a replay lasts.
    std::optional<std::deque<std::string>> FReplayInputs;
    // The numbers typed so far, each with the console line its prompt got.
    std::vector<std::pair<std::uint64_t, std::string>> FReplayTaken;
    // The running copy's line of Bis Cursor ausführen, or -1.
    std::int32_t FExtraStop = -1;
    QTimer FDrive;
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
};

} // namespace quarnel
