/*
 * Builds and drives the main window. It sets up the menus and toolbar from the action list, the
 * Code and Console tabs above an error list, and a four-panel status bar. The constructor loads
 * the mnemonic set, sizes the value list's stack rows from it, creates the interpreter and routes
 * the interpreter's callbacks to the value model, the console and the event pump. Run and Step
 * first pass the syntax test, then execute synchronously inside the action's handler while
 * PumpDuringRun lets Qt handle events. Executing and CloseRequested let a close that arrives
 * during that nested loop wait until the handler has returned. Edit commands act on the console
 * when it has the focus and on the editor otherwise, and UpdateEditActions keeps their enabled
 * states in step.
 */
#include "quarnel_frm.h"

#include "about_frm.h"
#include "code_editor.h"
#include "console_memo.h"
#include "instruction_set.h"
#include "qt_text.h"
#include "quarnel_checker.h"
#include "value_list.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace quarnel {

namespace {

// Written to the console before each number the program reads.
constexpr const char* kPrompt = "Bitte geben Sie eine Zahl ein: ";
// How often a run lets Qt handle events, and how often it shows its values
// and its console output. The console writes only a window of its newest
// lines into its document and keeps older ones aside, so bringing it up to
// date is cheap enough to go along with the values.
constexpr qint64 kPumpIntervalMs = 5;
// With these values, about eight event pumps fall within each refresh of the view.
constexpr qint64 kViewIntervalMs = 40;

// Runs a piece of cleanup when a command handler leaves, however it leaves.
template <typename F> class TFinally {
public:
    // The cleanup runs in the destructor, so it also runs when an exception leaves the handler.
    // Copying is deleted so that the cleanup runs only once.
    explicit TFinally(F f) : Cleanup(std::move(f)) {}
    ~TFinally() { Cleanup(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F Cleanup;
};

// Appends checker messages to the error list.
class TListSink : public TLineSink {
public:
    explicit TListSink(QListWidget* list) : List(list) {}
    // Each checker message becomes one list entry, decoded from CP1252.
    void Add(std::string_view text) override { List->addItem(FromCp1252(text)); }

private:
    QListWidget* List;
};

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Static and assignable. The default shows a critical message box titled Quarnel32.
std::function<void(QWidget*, const QString&)> TQuarnelFRM::ShowError = [](QWidget* parent,
                                                                          const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Quarnel32"), text);
};

// The default hands the set in effect to the About dialog.
std::function<void(TAboutFRM&, const TSyntax&)> TQuarnelFRM::ShowAbout =
    [](TAboutFRM& dialog, const TSyntax& syntax) { dialog.ShowSyntax(&syntax); };

TQuarnelFRM::TQuarnelFRM(const QString& syntaxFile, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("QuarnelFRM"));
    setWindowTitle(QStringLiteral("Quarnel32 - unbenannt"));
    setWindowIcon(ApplicationIcon());
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // The actions must exist before BuildLayout fills the menus, the toolbar and the popup from
    // them.
    ActionList = std::make_unique<TActionList>(this);
    BuildLayout();
    // The set is loaded before the stack rows are added and before the interpreter is created,
    // because both read SyntaxPtr.
    LoadSyntax(syntaxFile);
    ValueModel->AddStackRows(SyntaxPtr->StackSize);
    CreateInterpreter();
    ConnectInterpreter();
    ConnectActions();
    ConnectDocument();

    resize(733, 524);
    setMinimumSize(363, 222);
    // The window is centred on the primary screen when there is one.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    CodeSynE->setFocus();
    // Sets the edit actions' first enabled state from the empty editor.
    UpdateEditActions();
}

TQuarnelFRM::~TQuarnelFRM() {
    // The interpreter's handlers point into this window: detach them before
    // the widgets go.
    InterpreterPtr.reset();
    // The set is released after the interpreter that was built from it.
    SyntaxPtr.reset();
}

void TQuarnelFRM::BuildLayout() {
    ActionList->FillMenuBar(menuBar());
    menuBar()->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    menuBar()->setAccessibleName(QStringLiteral("Men\u00FCleiste"));

    QToolBar* toolBar = addToolBar(QStringLiteral("ActionToolBar1"));
    toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar->setAccessibleName(QStringLiteral("Werkzeugleiste"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ActionList->FillToolBar(toolBar);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setAccessibleName(QStringLiteral("Seiten"));
    // Tabs sit at the bottom. Index 0 is Code and index 1 is Console, which BeginExecuting and
    // AnsichtSwitchView1Execute rely on.
    PageControl1->setTabPosition(QTabWidget::South);

    auto* codePage = new QWidget;
    codePage->setObjectName(QStringLiteral("CodeTS"));
    auto* codeLayout = new QVBoxLayout(codePage);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    CodeSynE = new TCodeEditor;
    codeLayout->addWidget(CodeSynE);
    PopupActionBar1 = new QMenu(this);
    PopupActionBar1->setObjectName(QStringLiteral("PopupActionBar1"));
    ActionList->FillPopup(PopupActionBar1);
    CodeSynE->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CodeSynE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupActionBar1->popup(CodeSynE->mapToGlobal(at)); });
    PageControl1->addTab(codePage, QStringLiteral("Code"));

    auto* consolePage = new QSplitter(Qt::Horizontal);
    consolePage->setObjectName(QStringLiteral("ConsoleTS"));
    ConsoleM = new TConsoleMemo;
    consolePage->addWidget(ConsoleM);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ValueModel = new TValueListModel(this);
    DataVLE = new TValueListView(ValueModel);
    panelLayout->addWidget(DataVLE);
    consolePage->addWidget(panel);
    // The console takes any extra width, and the value list keeps its width.
    consolePage->setStretchFactor(0, 1);
    consolePage->setStretchFactor(1, 0);
    consolePage->setSizes({548, 185});
    PageControl1->addTab(consolePage, QStringLiteral("Console"));

    ErrorsList = new QListWidget;
    ErrorsList->setObjectName(QStringLiteral("ErrorsLB"));
    ErrorsList->setAccessibleName(QStringLiteral("Fehlerliste"));
    ErrorsList->setMinimumHeight(13); // one message; the list starts 46 high

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(PageControl1);
    splitter->addWidget(ErrorsList);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The error list starts 46 pixels high; the pages take the rest.
    splitter->setSizes({1000, 46});
    setCentralWidget(splitter);

    // Only the first three panels are centred. The fourth keeps the default alignment.
    const int widths[4] = {150, 100, 100, 50};
    const char* names[4] = {"Position", "Zustand", "Eingabemodus", "Statusfeld"};
    for (int i = 0; i < 4; ++i) {
        Panels[i] = new QLabel;
        Panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        Panels[i]->setAccessibleName(Utf8(names[i]));
        Panels[i]->setFixedWidth(widths[i]);
        if (i < 3) {
            Panels[i]->setAlignment(Qt::AlignCenter);
        }
        statusBar()->addWidget(Panels[i]);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    Panels[0]->setText(QStringLiteral("Zeile: 0  Spalte: 0"));

    // The window's actions own their keys, also where the editor or the
    // console would otherwise take them for themselves.
    QList<QKeySequence> keys;
    for (QAction* action : ActionList->All()) {
        if (!action->shortcut().isEmpty()) {
            keys.append(action->shortcut());
        }
    }
    CodeSynE->ReleaseKeys(keys);
    // The filters let eventFilter see the editor's and the console's keys before they do.
    CodeSynE->installEventFilter(this);
    ConsoleM->installEventFilter(this);
}

void TQuarnelFRM::LoadSyntax(const QString& syntaxFile) {
    SyntaxPtr = std::make_unique<TSyntax>();
    // With no file given, Syntax.ini beside the executable is used.
    const QString path = syntaxFile.isEmpty() ? QCoreApplication::applicationDirPath() +
                                                    QStringLiteral("/Syntax.ini")
                                              : syntaxFile;
    try {
        SyntaxPtr->LoadFromFile(path.toStdString());
    } catch (const std::exception& e) {
        // If the file fails to load, the built-in defaults are used and a message says so.
        SyntaxPtr->LoadDefaults();
        ShowError(this, FromCp1252(e.what()) +
                            Utf8("\n\nQuarnel32 arbeitet mit dem eingebauten Befehlssatz weiter."));
    }
    // The range check also applies to the defaults. Example: a StackSize of -1 is reported and
    // replaced by kDefaultStackSize.
    if (SyntaxPtr->StackSize < 0 || SyntaxPtr->StackSize > kMaxStackSize) {
        const QString reason = FromCp1252(StackSizeError(SyntaxPtr->StackSize));
        SyntaxPtr->StackSize = kDefaultStackSize;
        ShowError(this, reason + Utf8("\n\nQuarnel32 arbeitet mit %1 Stack-Zellen weiter.")
                                     .arg(SyntaxPtr->StackSize));
    }
}

void TQuarnelFRM::CreateInterpreter() {
    InterpreterPtr = std::make_unique<TQuarnelInterpreter>(nullptr, *SyntaxPtr);
}

void TQuarnelFRM::ConnectInterpreter() {
    TQuarnelInterpreter& interpreter = *InterpreterPtr;
    // Each interpreter change is passed to the value model. FlushView calls the model's Flush.
    interpreter.OnReadInt = [this](TQuarnelInterpreter&, std::int32_t& value) {
        InterpreterReadInt(value);
    };
    interpreter.SetOnStackChange([this](TQuarnelStack&, std::span<const std::int32_t> cells) {
        ValueModel->SetCells(cells);
    });
    interpreter.OnAccumulatorChange = [this](TQuarnelInterpreter&, std::int32_t value) {
        ValueModel->SetAccumulator(value);
    };
    interpreter.OnInstructionPointerChange = [this](TQuarnelInterpreter&, std::int32_t value) {
        ValueModel->SetInstructionPointer(value);
    };
    interpreter.OnZeroFlagChange = [this](TQuarnelInterpreter&, bool value) {
        ValueModel->SetZeroFlag(value);
    };
    interpreter.OnSignFlagChange = [this](TQuarnelInterpreter&, bool value) {
        ValueModel->SetSignFlag(value);
    };
    interpreter.OnProgramEnd = [this](TQuarnelInterpreter&) { InterpreterProgramEnd(); };
    // The interpreter calls this while it runs, and PumpDuringRun decides whether Qt gets to
    // handle events.
    interpreter.ProcessMessages = [this](TQuarnelInterpreter&) { PumpDuringRun(); };
}

void TQuarnelFRM::ConnectActions() {
    // An error inside a command is shown, as a general error handler would,
    // instead of escaping into the event loop.
    auto bind = [this](const char* name, auto handler) {
        // The handler is a member pointer called on this window. A TFinally inside it still
        // restores the actions as the stack unwinds, before the error is shown here.
        connect((*ActionList)[name], &QAction::triggered, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                ShowError(this, FromCp1252(e.what()));
            }
        });
    };
    bind("StartSyntaxtest1", &TQuarnelFRM::StartSyntaxtest1Execute);
    bind("StartRun1", &TQuarnelFRM::StartRun1Execute);
    bind("StartStep1", &TQuarnelFRM::StartStep1Execute);
    bind("StartAbort1", &TQuarnelFRM::StartAbort1Execute);
    bind("StartClearConsole1", &TQuarnelFRM::StartClearConsole1Execute);
    bind("AnsichtSwitchView1", &TQuarnelFRM::AnsichtSwitchView1Execute);
    bind("HelpInfo1", &TQuarnelFRM::HelpInfo1Execute);

    // The standard editing commands act on whichever text control has the
    // focus.
    auto onTarget = [this](const char* name, auto onEditor, auto onConsole) {
        // Only a focused console is acted on as the console. Any other focus, or none, sends the
        // command to the editor.
        connect((*ActionList)[name], &QAction::triggered, this, [=, this] {
            QWidget* focus = QApplication::focusWidget();
            // Without a text control in focus the editor is meant.
            if (focus == ConsoleM) {
                onConsole(ConsoleM);
            } else {
                onEditor(CodeSynE);
            }
            UpdateEditActions();
        });
    };
    onTarget(
        "EditUndo1", [](TCodeEditor* e) { e->undo(); }, [](TConsoleMemo* c) { c->undo(); });
    onTarget(
        "EditCut1", [](TCodeEditor* e) { e->cut(); }, [](TConsoleMemo* c) { c->cut(); });
    onTarget(
        "EditCopy1", [](TCodeEditor* e) { e->copy(); }, [](TConsoleMemo* c) { c->copy(); });
    onTarget(
        "EditPaste1", [](TCodeEditor* e) { e->paste(); }, [](TConsoleMemo* c) { c->paste(); });
    onTarget(
        "EditSelectAll1", [](TCodeEditor* e) { e->selectAll(); },
        [](TConsoleMemo* c) { c->selectAll(); });
    onTarget(
        "EditDelete1", [](TCodeEditor* e) { e->removeSelectedText(); },
        [](TConsoleMemo* c) { c->textCursor().removeSelectedText(); });

    // Each of these changes can alter what Cut, Copy, Paste, Undo or Delete may do.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditActions(); });
    connect(CodeSynE, &QsciScintilla::selectionChanged, this, [this] { UpdateEditActions(); });
    connect(CodeSynE, &QsciScintilla::textChanged, this, [this] { UpdateEditActions(); });
    connect(ConsoleM, &QPlainTextEdit::selectionChanged, this, [this] { UpdateEditActions(); });
    connect(ConsoleM, &QPlainTextEdit::textChanged, this, [this] { UpdateEditActions(); });
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateEditActions(); });
    }
}

void TQuarnelFRM::UpdateEditActions() {
    TActionList& a = *ActionList;
    // Redo always follows the editor, whichever control has the focus.
    a["EditRedo1"]->setEnabled(CodeSynE->isRedoAvailable());
    QWidget* focus = QApplication::focusWidget();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool clipboardHasText =
        clipboard && clipboard->mimeData() && clipboard->mimeData()->hasText();
    if (focus == ConsoleM) {
        const QTextCursor cursor = ConsoleM->textCursor();
        const bool writable = !ConsoleM->isReadOnly();
        // Only the pending input may change: a selection reaching into the
        // earlier output cannot be cut or deleted.
        const bool changeable =
            writable && cursor.hasSelection() && cursor.selectionStart() >= ConsoleM->InputStart;
        a["EditUndo1"]->setEnabled(writable && ConsoleM->document()->isUndoAvailable());
        a["EditCut1"]->setEnabled(changeable);
        a["EditCopy1"]->setEnabled(cursor.hasSelection());
        a["EditPaste1"]->setEnabled(writable && clipboardHasText);
        a["EditDelete1"]->setEnabled(changeable);
        a["EditSelectAll1"]->setEnabled(true);
    } else if (focus == CodeSynE || !focus) {
        const bool selected = CodeSynE->hasSelectedText();
        const bool writable = !CodeSynE->isReadOnly();
        a["EditUndo1"]->setEnabled(writable && CodeSynE->isUndoAvailable());
        a["EditCut1"]->setEnabled(writable && selected);
        a["EditCopy1"]->setEnabled(selected);
        a["EditPaste1"]->setEnabled(writable && clipboardHasText);
        a["EditDelete1"]->setEnabled(writable && selected);
        a["EditSelectAll1"]->setEnabled(true);
    }
}

bool TQuarnelFRM::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == CodeSynE || watched == ConsoleM) &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // Only the key combination is compared with each action's shortcut, so a multi-key
        // sequence never matches here.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : ActionList->All()) {
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                // Leave the key to the window's shortcut; a disabled action's
                // key does nothing at all.
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TQuarnelFRM::SyntaxTest() {
    // The list is cleared first, so it shows only the messages from this test.
    ErrorsList->clear();
    TListSink messages(ErrorsList);
    return RunSyntaxTest(CodeSynE->Lines(), *SyntaxPtr, messages);
}

void TQuarnelFRM::SetRunActions(bool runTestStep, bool abort) {
    (*ActionList)["StartRun1"]->setEnabled(runTestStep);
    (*ActionList)["StartSyntaxtest1"]->setEnabled(runTestStep);
    (*ActionList)["StartStep1"]->setEnabled(runTestStep);
    (*ActionList)["StartAbort1"]->setEnabled(abort);
}

void TQuarnelFRM::StartSyntaxtest1Execute() {
    (*ActionList)["StartRun1"]->setEnabled(false);
    (*ActionList)["StartSyntaxtest1"]->setEnabled(false);
    // Both actions are re-enabled whatever the result, also after an exception.
    const TFinally restore([this] {
        (*ActionList)["StartRun1"]->setEnabled(true);
        (*ActionList)["StartSyntaxtest1"]->setEnabled(true);
    });
    SyntaxTest();
}

void TQuarnelFRM::StartRun1Execute() {
    SetRunActions(false, true);
    // The cleanup re-enables the actions and ends executing even when the syntax test fails or the
    // interpreter throws.
    const TFinally restore([this] {
        SetRunActions(true, false);
        EndExecuting();
    });
    if (!SyntaxTest()) {
        return;
    }
    // IsRunning stays true during Execute and is false again once it returns.
    IsRunning = true;
    InterpreterPtr->SetSource(CodeSynE->Lines());
    BeginExecuting();
    InterpreterPtr->Execute(ConsoleM->Lines());
    // The final values and output are shown here, because the pump refreshes the view only every
    // 40 ms.
    FlushView();
    IsRunning = false;
}

void TQuarnelFRM::StartStep1Execute() {
    SetRunActions(false, true);
    // After a step only Step is re-enabled. Run and Syntaxtest stay disabled and Abort stays
    // enabled until InterpreterProgramEnd changes them.
    const TFinally restore([this] {
        (*ActionList)["StartStep1"]->setEnabled(true);
        EndExecuting();
    });
    if (!SyntaxTest()) {
        // A failed syntax test restores all run actions, because no step has started.
        SetRunActions(true, false);
        return;
    }
    // The source is set only at the start of a run, so consecutive steps continue the same
    // program.
    if (!IsRunning) {
        InterpreterPtr->SetSource(CodeSynE->Lines());
    }
    IsRunning = true;
    BeginExecuting();
    InterpreterPtr->Step(ConsoleM->Lines());
    FlushView();
}

void TQuarnelFRM::BeginExecuting() {
    // Switches to the Console tab and gives it the focus for input.
    PageControl1->setCurrentIndex(1);
    ConsoleM->setFocus();
    Executing = true;
    // Restarting both clocks makes the first pump wait a full interval.
    PumpClock.start();
    ViewClock.start();
}

void TQuarnelFRM::EndExecuting() {
    Executing = false;
    if (CloseRequested) {
        // The close is posted with a zero timer, so it happens after the command handler has
        // returned to the event loop.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TQuarnelFRM::StartAbort1Execute() {
    // Only sets the flag, which the interpreter checks while it runs.
    InterpreterPtr->AbortRequested = true;
}

void TQuarnelFRM::StartClearConsole1Execute() {
    ConsoleM->ClearLines();
}

void TQuarnelFRM::AnsichtSwitchView1Execute() {
    PageControl1->setCurrentIndex(PageControl1->currentIndex() == 0 ? 1 : 0);
}

void TQuarnelFRM::HelpInfo1Execute() {
    // Brings the values and console up to date before the modal dialog, for example between steps.
    FlushView();
    TAboutFRM dialog(this);
    ShowAbout(dialog, *SyntaxPtr);
}

void TQuarnelFRM::InterpreterReadInt(std::int32_t& value) {
    // Output written before the prompt is shown first.
    FlushView();
    ConsoleM->Lines().Add(kPrompt);
    if (CloseRequested) {
        // The window is closing: no one is there to answer.
        ConsoleM->FlushLines();
        // A closing window answers 0 without waiting for input.
        value = 0;
        return;
    }
    ConsoleM->setFocus();
    value = ConsoleM->ReadNumber();
    // Restarting the clock keeps the time spent waiting for the number from causing an immediate
    // pump.
    PumpClock.restart();
}

void TQuarnelFRM::InterpreterProgramEnd() {
    // With IsRunning cleared, the next Step loads the source again and starts from the beginning.
    IsRunning = false;
    (*ActionList)["StartRun1"]->setEnabled(true);
    (*ActionList)["StartSyntaxtest1"]->setEnabled(true);
    (*ActionList)["StartAbort1"]->setEnabled(false);
    TLineSink& console = ConsoleM->Lines();
    console.Add("--- Programmende ---");
    console.Add("");
    console.Add("");
}

void TQuarnelFRM::PumpDuringRun() {
    // Even the clock is too dear to read after every line of a fast run.
    if (++LinesSincePump < 64) {
        return;
    }
    LinesSincePump = 0;
    if (!PumpClock.hasExpired(kPumpIntervalMs)) {
        return;
    }
    // The view is flushed before events are handled, so a repaint shows current values.
    if (ViewClock.hasExpired(kViewIntervalMs)) {
        FlushView();
        ViewClock.start();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    PumpClock.start();
}

void TQuarnelFRM::FlushView() {
    ValueModel->Flush();
    ConsoleM->FlushLines();
}

void TQuarnelFRM::closeEvent(QCloseEvent* event) {
    // A close during a run cannot finish yet, because the window's stack is still inside the
    // command handler.
    if (Executing) {
        // The command handler still runs below us: stop the program, end a
        // pending prompt, and close once the handler has returned.
        CloseRequested = true;
        InterpreterPtr->AbortRequested = true;
        // Cancelling input ends a pending prompt, so InterpreterReadInt can return.
        ConsoleM->CancelInput();
        event->ignore();
        return;
    }
    // Unsaved work is not thrown away without a question.
    if (CodeSynE->isModified() && AskSaveChanges() == QMessageBox::Cancel) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace quarnel
