/*
 * Builds the main window and wires its parts together. The action list comes first, since the menu
 * bar, tool bar, pop-up menu and key guards are filled from it while the widgets are built; the
 * syntax, run control, document, recovery, edit actions, search and tests follow, each taking
 * widgets or objects made before it. ConnectActions then binds the actions to these objects and
 * connects their signals back to the status panels, the title and the enabling of the run actions.
 * Closing asks about unsaved work first, then closes the run control and saves the settings.
 */
#include "window/main_window.h"

#include "about/about_dialog.h"
#include "access/workbench_access.h"
#include "choice/saved_choice.h"
#include "common/dropped_file.h"
#include "common/error_box.h"
#include "common/qt_text.h"
#include "common/workbench_settings.h"
#include "console/console.h"
#include "document/document.h"
#include "document/recent_files.h"
#include "document/recovery.h"
#include "editor/code_editor.h"
#include "editor/line_jump.h"
#include "editor/run_marks.h"
#include "editor/search_controller.h"
#include "exercise/exercise_control.h"
#include "exercise/exercise_page.h"
#include "instruction_set.h"
#include "run/run_control.h"
#include "syntax/workbench_syntax.h"
#include "values/value_view.h"
#include "window/edit_actions.h"
#include "window/page_layout.h"
#include "window/presentation.h"
#include "window/status_panels.h"
#include "zoom/zoom.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace quarnel {

namespace {

constexpr int kCodePage = TPageLayout::kCodePage;
// The client size at start; the console page also splits this width between console and value
// list.
constexpr int kClientWidth = 733;
constexpr int kClientHeight = 524;
// The Tests tab is the third one BuildLayout adds, after Code and Console, so its index is 2.
constexpr int kTestPage = 2;

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// The dialog lives on ShowInfo's stack, so whatever this hook does with it must finish before it
// returns; the default shows the syntax in use.
std::function<void(TAboutDialog&, const TSyntax&)> TMainWindow::ShowAbout =
    [](TAboutDialog& dialog, const TSyntax& syntax) { dialog.ShowSyntax(&syntax); };

TMainWindow::TMainWindow(const QString& syntaxFile, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quarnel32 - unbenannt"));
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true); // a program file dropped on the window opens
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // Must exist before BuildLayout fills the bars and menus from it and hands its keys to the
    // editor.
    FActions = std::make_unique<TActionList>(this);
    BuildLayout();
    // Loaded after the layout: the status panels it reports to and the value view it sizes exist
    // only once BuildLayout has run.
    FSyntax = std::make_unique<TSyntax>();
    FOwnSyntaxNote = LoadWorkbenchSyntax(*FSyntax, syntaxFile, this);
    FStatus->ShowSyntaxSource(FOwnSyntaxNote);
    FValueView->AddStackRows(FSyntax->StackSize);
    FRunMarks = new TRunMarks(FEditor, *FSyntax, this);
    // Gets the editor, console, value model, error list and run marks, plus a callback that brings
    // the console into view.
    FRunControl = new TRunControl(
        *FSyntax,
        {FEditor, FConsole, FValueModel, FErrorList, FRunMarks, [this] { FLayout->ShowConsole(); }},
        this);
    FDocument = new TDocument(FEditor, this);
    FRecovery = new TRecovery(*FDocument, FEditor, this);
    // Needs both the document and the Datei menu built above.
    AddRecentFiles();
    FEditActions = new TEditActions(*FActions, FEditor, FConsole, this);
    FSearch = new TSearchController(FEditor, this);
    FTests = new TTestControl(
        *FSyntax, *FDocument, FEditor, *FRunControl, FTestPage,
        [this] { FPages->setCurrentIndex(kTestPage); }, this);
    // Only once every object an action is bound to exists.
    ConnectActions();
    FAccess = new TWorkbenchAccess(*this);

    resize(kClientWidth, kClientHeight);
    setMinimumSize(363, 222);
    // Centres the window on the primary screen's free area: with 1920×1040 available at 0,0 that
    // centre is (959,519), the window rect's centre is (366,261), so the window moves to
    // (593,258). Without a primary screen it stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    SetUpView();
    RestoreSettings();
    // Focus and enabled states come last, so the edit actions start from the editor's state after
    // the settings are applied.
    FEditor->setFocus();
    FEditActions->Update();
}

TMainWindow::~TMainWindow() {
    // The widgets go after the members: nothing may reach the actions or the
    // interpreter while they are taken down.
    delete FEditActions;
    FEditActions = nullptr;
    delete FRunControl;
    FRunControl = nullptr;
}

QLabel* TMainWindow::StatusPanel(int index) const {
    return FStatus->Panel(index);
}

QString TMainWindow::StatusMessage() const {
    return FStatus->Message();
}

TQuarnelInterpreter& TMainWindow::Interpreter() {
    return FRunControl->Interpreter();
}

// Order matters: FillPopup runs inside BuildCodePage, TPageLayout needs the splitters of both
// pages, and the key hand-over at the end needs the editor and the console.
void TMainWindow::BuildLayout() {
    FActions->FillMenuBar(menuBar());
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    menuBar()->setAccessibleName(Utf8("Menüleiste"));

    QToolBar* toolBar = addToolBar(QStringLiteral("ToolBar"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setAccessibleName(QStringLiteral("Werkzeugleiste"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    FActions->FillToolBar(toolBar);

    // Tabs sit below the pages; in the order added their indices are Code 0, Console 1, Tests 2.
    FPages = new QTabWidget;
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->setAccessibleName(QStringLiteral("Seiten"));
    FPages->setTabPosition(QTabWidget::South);
    FPages->addTab(BuildCodePage(), QStringLiteral("Code"));
    FPages->addTab(BuildConsolePage(), QStringLiteral("Console"));
    FLayout = new TPageLayout(FPages, FCodeSplitter, FConsolePage, FConsoleSplitter, FEditor,
                              FConsole, this);
    FTestPage = new TTestPage;
    FPages->addTab(FTestPage, QStringLiteral("Tests"));

    FErrorList = new QListWidget;
    FErrorList->setObjectName(QStringLiteral("ErrorList"));
    FErrorList->setAccessibleName(QStringLiteral("Fehlerliste"));
    FErrorList->setMinimumHeight(13); // one message; the list starts 46 high

    auto* splitter = new QSplitter(Qt::Vertical);
    FPageSplitter = splitter;
    splitter->setObjectName(QStringLiteral("PageSplitter"));
    splitter->addWidget(FPages);
    splitter->addWidget(FErrorList);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The error list starts 46 pixels high; the pages take the rest.
    splitter->setSizes({1000, 46});
    setCentralWidget(splitter);

    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    FStatus = new TStatusPanels(statusBar());

    // The editor gives up every action key, and both text controls get the guard, so each action's
    // key reaches the action even while they have the focus.
    FEditor->ReleaseKeys(FActions->Keys());
    FActions->GuardKeys(FEditor);
    FActions->GuardKeys(FConsole);
}

QWidget* TMainWindow::BuildCodePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("CodePage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Side by side, the console and the value list stand beside the editor.
    FCodeSplitter = new QSplitter(Qt::Horizontal);
    FCodeSplitter->setObjectName(QStringLiteral("CodeSplitter"));
    FCodeSplitter->setChildrenCollapsible(false);
    layout->addWidget(FCodeSplitter);
    FEditor = new TCodeEditor;
    FCodeSplitter->addWidget(FEditor);
    FEditorMenu = new QMenu(this);
    FEditorMenu->setObjectName(QStringLiteral("EditorMenu"));
    FActions->FillPopup(FEditorMenu);
    // The editor only reports the position; the window shows the shared pop-up there, mapped to
    // screen coordinates.
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FEditorMenu->popup(FEditor->mapToGlobal(at)); });
    return page;
}

QWidget* TMainWindow::BuildConsolePage() {
    FConsolePage = new QWidget;
    FConsolePage->setObjectName(QStringLiteral("ConsoleTab"));
    auto* pageLayout = new QVBoxLayout(FConsolePage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Named as when it was the page itself, so its remembered sizes hold.
    auto* page = new QSplitter(Qt::Horizontal);
    FConsoleSplitter = page;
    page->setObjectName(QStringLiteral("ConsolePage"));
    pageLayout->addWidget(page);
    FConsole = new TConsole;
    page->addWidget(FConsole);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ValuePanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FValueModel = new TValueModel(this);
    FValueView = new TValueView(FValueModel);
    layout->addWidget(FValueView);
    page->addWidget(panel);
    page->setStretchFactor(0, 1);
    page->setStretchFactor(1, 0);
    // Example: a fitting width of 200 gives sizes 533 and 200 out of the 733 pixels; the stretch
    // factors hand later growth to the console.
    const int valueWidth = FValueView->FittingWidth();
    page->setSizes({kClientWidth - valueWidth, valueWidth});
    return FConsolePage;
}

void TMainWindow::ShowError(const std::exception& error) {
    TErrorBox::Show(this, ErrorText(error));
}

void TMainWindow::ConnectActions() {
    Bind(TActionId::CheckSyntax, FRunControl, &TRunControl::CheckSyntax);
    Bind(TActionId::Run, FRunControl, &TRunControl::Run);
    Bind(TActionId::Step, FRunControl, &TRunControl::Step);
    Bind(TActionId::Abort, FRunControl, &TRunControl::Abort);
    Bind(TActionId::Continue, FRunControl, &TRunControl::Continue);
    Bind(TActionId::RunToCursor, FRunControl, &TRunControl::RunToCursor);
    Bind(TActionId::Pause, FRunControl, &TRunControl::Pause);
    Bind(TActionId::StepBack, FRunControl, &TRunControl::StepBack);
    Bind(TActionId::ToggleBreakpoint, FRunMarks, &TRunMarks::ToggleBreakpointAtCaret);
    Bind(TActionId::Test, FTests, &TTestControl::Test);
    Bind(TActionId::ClearConsole, this, &TMainWindow::ClearConsole);
    Bind(TActionId::SwitchPage, this, &TMainWindow::SwitchPage);
    Bind(TActionId::About, this, &TMainWindow::ShowInfo);
    Bind(TActionId::New, FDocument, &TDocument::New);
    Bind(TActionId::Open, FDocument, &TDocument::Open);
    Bind(TActionId::Save, FDocument, &TDocument::Save);
    Bind(TActionId::SaveAs, FDocument, &TDocument::SaveAs);
    Bind(TActionId::Exit, static_cast<QWidget*>(this), &QWidget::close);
    Bind(TActionId::Find, FSearch, &TSearchController::ShowFind);
    Bind(TActionId::Replace, FSearch, &TSearchController::ShowReplace);

    ConnectRunViews();
    connect(FRunControl, &TRunControl::stateChanged, this, &TMainWindow::ShowRunState);
    // Called once directly, because the signal only reports later changes; the run actions then
    // start from the current state, not from the table's starting values.
    ShowRunState(FRunControl->State());
    connect(FDocument, &TDocument::fileNameChanged, this,
            [this](const QString& name) { setWindowTitle(QStringLiteral("Quarnel32 - ") + name); });
    connect(FDocument, &TDocument::modifiedChanged, this, &TMainWindow::ShowStatus);
    connect(FDocument, &TDocument::codeWanted, this,
            [this] { FPages->setCurrentIndex(kCodePage); });
    // A cleared document hands an empty name to the tests, as opened hands over the file's name.
    connect(FDocument, &TDocument::cleared, FTests, [this] { FTests->FollowProgram({}); });
    connect(FDocument, &TDocument::opened, FTests, &TTestControl::FollowProgram);
    connect(FTests, &TTestControl::syntaxChanged, this, [this](const QString& exerciseFile) {
        // An empty exercise file returns to the note of the window's own syntax.
        FStatus->ShowSyntaxSource(exerciseFile.isEmpty() ? FOwnSyntaxNote
                                                         : SyntaxNote(exerciseFile));
    });
    connect(FEditor, &TCodeEditor::textRefused, this, &TMainWindow::ShowRefusal);
    connect(FSearch, &TSearchController::textRefused, this, &TMainWindow::ShowRefusal);
    // The console turns writable for a prompt without a focus change.
    connect(FConsole, &TConsole::editableChanged, FEditActions, &TEditActions::Update);
    connect(FErrorList, &QListWidget::itemDoubleClicked, this, &TMainWindow::JumpToErrorLine);
    connect(FEditor, &TCodeEditor::statusChanged, this, [this] {
        ShowStatus();
        // Whatever moved the caret ends the red of an error-list jump.
        FEditor->ShowCaretLine();
    });
}

void TMainWindow::AddRecentFiles() {
    // The first menu of the bar is Datei, as FillMenuBar builds it; the submenu below becomes a
    // child of that menu.
    QMenu* fileMenu =
        menuBar()->actions().value(0) ? menuBar()->actions().value(0)->menu() : nullptr;
    if (!fileMenu) {
        return;
    }
    auto* recent = new QMenu(Utf8("&Zuletzt geöffnet"), fileMenu);
    recent->setObjectName(QStringLiteral("RecentFilesMenu"));
    // Above the separator that sets Beenden apart.
    QAction* beforeExit = nullptr;
    // Keeps the last separator, the one before Beenden, so the list lands between Speichern unter
    // and that separator.
    for (QAction* action : fileMenu->actions()) {
        if (action->isSeparator()) {
            beforeExit = action;
        }
    }
    fileMenu->insertMenu(beforeExit, recent);
    FRecentFiles = new TRecentFiles(*FDocument, recent, this);
}

void TMainWindow::OpenStartFile(const QStringList& arguments) {
    // The first argument after the program's name; Qt has taken its own.
    if (arguments.size() > 1 && !arguments[1].isEmpty()) {
        FDocument->OpenFile(arguments[1]);
    }
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry a usable file are accepted; any other drag shows no drop.
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // After the drop has ended: the save question is a modal box.
    QTimer::singleShot(0, this, [this, file] { FDocument->OpenFile(file); });
}

void TMainWindow::ShowRunState(TRunState state) {
    // Each run action takes its enabled state from one field of RunActionsFor's result; editing
    // and file actions are left alone.
    const TRunActions allowed = RunActionsFor(state);
    (*FActions)[TActionId::Run]->setEnabled(allowed.Run);
    (*FActions)[TActionId::CheckSyntax]->setEnabled(allowed.CheckSyntax);
    (*FActions)[TActionId::Step]->setEnabled(allowed.Step);
    (*FActions)[TActionId::Abort]->setEnabled(allowed.Abort);
    (*FActions)[TActionId::Test]->setEnabled(allowed.Test);
    (*FActions)[TActionId::Continue]->setEnabled(allowed.Continue);
    (*FActions)[TActionId::RunToCursor]->setEnabled(allowed.RunToCursor);
    (*FActions)[TActionId::Pause]->setEnabled(allowed.Pause);
    (*FActions)[TActionId::StepBack]->setEnabled(allowed.StepBack);
}

// The message stays 10000 ms, that is ten seconds.
void TMainWindow::ShowRefusal(const QString& reason) {
    // Why text or a breakpoint was refused stays in view for a while, beside
    // the panels, which keep showing what they show.
    FStatus->ShowMessage(reason, 10000);
}

void TMainWindow::ShowStatus() {
    FStatus->Show(*FEditor);
}

void TMainWindow::ClearConsole() {
    FConsole->ClearLines();
}

void TMainWindow::SwitchPage() {
    FLayout->SwitchPage();
}

void TMainWindow::ShowInfo() {
    FRunControl->FlushView();
    TAboutDialog dialog(this);
    ShowAbout(dialog, *FSyntax);
}

void TMainWindow::JumpToErrorLine() {
    const QListWidgetItem* item = FErrorList->currentItem();
    // Only when the message's line is found does the window switch to the code page and focus the
    // editor; otherwise nothing changes.
    if (item && JumpToMessageLine(*FEditor, item->text())) {
        // Keys typed next must change the text the user sees.
        FPages->setCurrentIndex(kCodePage);
        FEditor->setFocus();
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved work is not thrown away without a question. Cancel leaves a
    // run, a pending prompt and a paused step sequence exactly as they were.
    if (FDocument->Modified() && FDocument->AskSaveChanges() == QMessageBox::Cancel) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    // The run is closed and the settings saved before the base class lets the window close.
    FRunControl->Close();
    SaveSettings();
    QMainWindow::closeEvent(event);
}

} // namespace quarnel
