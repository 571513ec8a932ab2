#pragma once
// The workbench's main window: editor, error list, console, value list,
// the actions, and the run control around the one interpreter.

#include "action_list.h"
#include "line_text.h"
#include "quarnel_interpreter.h"
#include "syntax.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <QMessageBox>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;

namespace quarnel {

class TAboutFRM;
class TCodeEditor;
class TConsoleMemo;
class TSearchController;
class TValueListModel;
class TValueListView;

class TQuarnelFRM : public QMainWindow {
    Q_OBJECT
public:
    // Where start-up problems are told; tests replace it to answer without a
    // modal box.
    static std::function<void(QWidget* parent, const QString& text)> ShowError;
    // Shows the Info dialog modally; tests replace it.
    static std::function<void(TAboutFRM& dialog, const TSyntax& syntax)> ShowAbout;
    // The save prompt's box, answering Yes, No or Cancel; tests replace it.
    static std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)>
        AskQuestion;
    // The file dialogs: the chosen path, or nothing when cancelled. Tests
    // replace them.
    static std::function<std::optional<QString>(TQuarnelFRM& window)> ChooseOpenFile;
    static std::function<std::optional<QString>(TQuarnelFRM& window)> ChooseSaveFile;

    // syntaxFile: the syntax file to load; empty means Syntax.ini beside the
    // executable.
    explicit TQuarnelFRM(const QString& syntaxFile = {}, QWidget* parent = nullptr);
    ~TQuarnelFRM() override;

    TActionList& Actions() { return *ActionList; }
    TCodeEditor* CodeEditor() const { return CodeSynE; }
    TConsoleMemo* Console() const { return ConsoleM; }
    QListWidget* ErrorsLB() const { return ErrorsList; }
    QTabWidget* PageControl() const { return PageControl1; }
    TValueListModel* Values() const { return ValueModel; }
    TValueListView* ValueView() const { return DataVLE; }
    TSearchController* Search() const { return SearchController; }
    QLabel* StatusPanel(int index) const { return Panels[index]; }
    TQuarnelInterpreter& Interpreter() { return *InterpreterPtr; }
    TSyntax& Syntax() { return *SyntaxPtr; }
    bool Running() const { return IsRunning; }
    const QString& FileName() const { return DocumentName; }
    TLineBreak LineBreak() const { return FileLineBreak; }

    void StartSyntaxtest1Execute();
    void StartRun1Execute();
    void StartStep1Execute();
    void StartAbort1Execute();
    void StartClearConsole1Execute();
    void AnsichtSwitchView1Execute();
    void HelpInfo1Execute();

    // Documents (quarnel_frm_document.cpp).
    void FileNew1Execute();
    void FileOpen1Execute();
    void FileSave1Execute();
    void FileSaveAs1Execute();
    void FileExitExecute();
    void SearchFind1Execute();
    void SearchReplace1Execute();
    void EditRedo1Execute();
    void ErrorsLBDblClick();
    void SetModified(bool modified);
    void SetFileName(const QString& name);
    void UpdateStatusBar();
    QMessageBox::StandardButton AskSaveChanges();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void LoadSyntax(const QString& syntaxFile);
    void CreateInterpreter();
    void ConnectActions();
    void ConnectInterpreter();
    void UpdateEditActions();

    bool SyntaxTest();
    void SetRunActions(bool runTestStep, bool abort);
    // Lets the window breathe during a run: cheap clock check per line.
    void PumpDuringRun();
    // Writes what the run produced since the last repaint into the widgets.
    void FlushView();
    // Around Execute and Step: the Console page and the clocks of the pump;
    // afterwards a close asked for meanwhile is carried out.
    void BeginExecuting();
    void EndExecuting();

    void ConnectDocument();
    void CodeEditorStatusChange();
    void ClearDocument();
    // Writes the editor's text; false (after telling why) when it cannot.
    bool WriteDocument(const QString& path);
    bool ReadDocument(const QString& path);
    void ShowCodePage();

    void InterpreterReadInt(std::int32_t& value);
    void InterpreterProgramEnd();

    std::unique_ptr<TSyntax> SyntaxPtr;
    std::unique_ptr<TQuarnelInterpreter> InterpreterPtr;
    std::unique_ptr<TActionList> ActionList;

    TCodeEditor* CodeSynE = nullptr;
    TConsoleMemo* ConsoleM = nullptr;
    QListWidget* ErrorsList = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TValueListModel* ValueModel = nullptr;
    TValueListView* DataVLE = nullptr;
    QMenu* PopupActionBar1 = nullptr;
    TSearchController* SearchController = nullptr;
    QLabel* Panels[4] = {};
    QString DocumentName;
    TLineBreak FileLineBreak = TLineBreak::CRLF;

    bool IsRunning = false;
    bool Executing = false;      // inside a Run or Step handler
    bool CloseRequested = false; // the window was closed during a run
    QElapsedTimer PumpClock;
    int LinesSincePump = 0;
    QElapsedTimer ViewClock;
};

} // namespace quarnel
