#pragma once
// The workbench's main window. It assembles the editor, the error list, the
// console, the value list and the actions, and connects them to the run
// control and the document, which own their logic.

#include "run/run_state.h"
#include "syntax.h"
#include "window/action_list.h"

#include <QAction>
#include <QMainWindow>

#include <exception>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class QSplitter;
class QTabWidget;

namespace quarnel {

class TAboutDialog;
class TCodeEditor;
class TConsole;
class TDocument;
class TRecovery;
class TEditActions;
class TQuarnelInterpreter;
class TRecentFiles;
class TRunControl;
class TRunMarks;
class TSearchController;
class TStatusPanels;
class TTestControl;
class TTestPage;
class TValueModel;
class TValueView;
class TWorkbenchAccess;

class TColourSchemeChoice;
class TNumberFormatChoice;
class TPageLayout;
class TPresentation;
class TTempoChoice;
class TZoom;
template <typename Value> class TMenuChoice;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Shows the Info dialog modally; tests replace it.
    static std::function<void(TAboutDialog& dialog, const TSyntax& syntax)> ShowAbout;

    // syntaxFile: the syntax file to load; empty means the one the usual
    // lookup finds (beside the executable, the user's config folder, the
    // installation's), or the built-in defaults.
    explicit TMainWindow(const QString& syntaxFile = {}, QWidget* parent = nullptr);
    ~TMainWindow() override;

    TActionList& Actions() { return *FActions; }
    TCodeEditor* Editor() const { return FEditor; }
    TConsole* Console() const { return FConsole; }
    QListWidget* ErrorList() const { return FErrorList; }
    QTabWidget* Pages() const { return FPages; }
    TValueModel* ValueModel() const { return FValueModel; }
    TValueView* ValueView() const { return FValueView; }
    TRunMarks& RunMarks() { return *FRunMarks; }
    TSearchController* Search() const { return FSearch; }
    TTestPage* TestPage() const { return FTestPage; }
    TTestControl& Tests() { return *FTests; }
    QLabel* StatusPanel(int index) const;
    // The status bar's note of why something was refused, empty when none.
    QString StatusMessage() const;
    TRunControl& RunControl() { return *FRunControl; }
    TDocument& Document() { return *FDocument; }
    TRecovery& Recovery() { return *FRecovery; }
    TSyntax& Syntax() { return *FSyntax; }
    TQuarnelInterpreter& Interpreter();
    TZoom& Zoom() { return *FZoom; }
    TPresentation& Presentation() { return *FPresentation; }
    TWorkbenchAccess& Access() { return *FAccess; }

    void ClearConsole();
    void SwitchPage();
    void ShowInfo();
    // The error list's double click: to the line its message names.
    void JumpToErrorLine();
    // Opens the file named on the command line, if any.
    void OpenStartFile(const QStringList& arguments);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // An error inside a command is shown, as a general error handler would,
    // instead of escaping into the event loop.
    template <typename Target, typename Handler>
    void Bind(TActionId id, Target* target, Handler handler) {
        connect((*FActions)[id], &QAction::triggered, this, [this, target, handler] {
            try {
                (target->*handler)();
            } catch (const std::exception& e) {
                ShowError(e);
            }
        });
    }
    void ShowError(const std::exception& error);
    void BuildLayout();
    QWidget* BuildCodePage();
    QWidget* BuildConsolePage();
    void AddRecentFiles();
    void ConnectActions();
    void ShowRunState(TRunState state);
    // Zoom, presentation mode, the choices of the Ansicht menu, and what the
    // last start left.
    void SetUpView();
    void RestoreSettings();
    void SaveSettings();
    void ShowStatus();
    void ConnectRunViews();
    // The value list as wide as its columns, within two thirds of its page.
    void FitValuePanel();
    void ShowRefusal(const QString& reason);

    std::unique_ptr<TSyntax> FSyntax;
    std::unique_ptr<TActionList> FActions;
    TRunControl* FRunControl = nullptr;
    TDocument* FDocument = nullptr;
    TRecovery* FRecovery = nullptr;
    TEditActions* FEditActions = nullptr;
    TRecentFiles* FRecentFiles = nullptr;
    TStatusPanels* FStatus = nullptr;
    TTestControl* FTests = nullptr;
    TTestPage* FTestPage = nullptr;

    TCodeEditor* FEditor = nullptr;
    TConsole* FConsole = nullptr;
    QListWidget* FErrorList = nullptr;
    QSplitter* FPageSplitter = nullptr;
    QSplitter* FConsoleSplitter = nullptr;
    QSplitter* FCodeSplitter = nullptr;
    QWidget* FConsolePage = nullptr;
    TPageLayout* FLayout = nullptr;
    TZoom* FZoom = nullptr;
    TPresentation* FPresentation = nullptr;
    TColourSchemeChoice* FColourChoice = nullptr;
    TNumberFormatChoice* FNumberFormat = nullptr;
    TTempoChoice* FTempo = nullptr;
    std::unique_ptr<TMenuChoice<bool>> FLayoutChoice; // side by side or on pages
    QTabWidget* FPages = nullptr;
    TValueModel* FValueModel = nullptr;
    TValueView* FValueView = nullptr;
    QMenu* FEditorMenu = nullptr;
    TSearchController* FSearch = nullptr;
    TRunMarks* FRunMarks = nullptr;
    TWorkbenchAccess* FAccess = nullptr;
    // What the status bar says of the set the window started with.
    QString FOwnSyntaxNote;
};

} // namespace quarnel
