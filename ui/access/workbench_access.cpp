/*
 * Connects the window's focus and reading actions to handlers, builds the run narrator and the
 * focus keeper, and turns the value model and the caret's place into sentences for the announcer.
 * Each object made here is parented to the window or to this object.
 */
#include "access/workbench_access.h"

#include "access/announcer.h"
#include "access/focus_return.h"
#include "access/run_narrator.h"
#include "access/run_sentences.h"
#include "console/console.h"
#include "editor/code_editor.h"
#include "exercise/exercise_page.h"
#include "run/run_control.h"
#include "values/value_view.h"
#include "window/main_window.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>
#include <vector>

namespace quarnel {

namespace {

// More changed cells than this are only counted: the summary is one line.
constexpr int kSpokenCells = 8;

} // namespace

// FAnnouncer is declared before FNarrator, so it is already set when the narrator is given
// *FAnnouncer; swapping the declarations would pass an unset pointer.
TWorkbenchAccess::TWorkbenchAccess(TMainWindow& window)
    : QObject(&window), FWindow(window), FAnnouncer(new TAnnouncer(&window)),
      FNarrator(new TRunNarrator(window.RunControl(), window.Console(), window.ErrorList(),
                                 window.Actions()[TActionId::CheckSyntax], window.RunMarks(),
                                 *FAnnouncer, this)) {
    ConnectKeys();
    // Owned by the window as its QObject parent; no pointer to it is kept.
    new TFocusReturn(&window);
    // The focus key's target must say what it is when it is reached.
    QTableWidget* cases = window.TestPage()->Cases();
    // A name set elsewhere is kept.
    if (cases->accessibleName().isEmpty()) {
        cases->setAccessibleName(QStringLiteral("Testfälle"));
    }
}

void TWorkbenchAccess::ConnectKeys() {
    TActionList& actions = FWindow.Actions();
    const std::pair<TActionId, QWidget*> targets[] = {
        {TActionId::FocusEditor, FWindow.Editor()},
        {TActionId::FocusConsole, FWindow.Console()},
        {TActionId::FocusValues, FWindow.ValueView()},
        {TActionId::FocusErrors, FWindow.ErrorList()},
        {TActionId::FocusTests, FWindow.TestPage()->Cases()},
    };
    for (const auto& [name, target] : targets) {
        // target is copied into the capture because a lambda cannot capture a structured binding
        // before C++20.
        connect(actions[name], &QAction::triggered, this,
                [this, target = target] { FocusOn(target); });
    }
    connect(actions[TActionId::ReadValues], &QAction::triggered, this,
            [this] { FAnnouncer->Announce(ValueSummary()); });
    connect(actions[TActionId::ReadPosition], &QAction::triggered, this,
            [this] { FAnnouncer->Announce(PositionSentence()); });
}

void TWorkbenchAccess::FocusOn(QWidget* target) {
    // A page switch would hand the focus on by itself, to whatever comes
    // next in the chain, and a screen reader would read that first.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != target) {
        focused->clearFocus();
    }
    QTabWidget* pages = FWindow.Pages();
    for (int i = 0; i < pages->count(); ++i) {
        QWidget* page = pages->widget(i);
        // The first page that is the target or holds it comes to the front; a target on no page
        // leaves the pages as they are.
        if (page == target || page->isAncestorOf(target)) {
            pages->setCurrentIndex(i);
            break;
        }
    }
    target->setFocus(Qt::ShortcutFocusReason);
}

QString TWorkbenchAccess::ValueSummary() const {
    // Called before the model is read, so the changed marks and values are taken after the flush.
    FWindow.RunControl().FlushView();
    const TQuarnelInterpreter& machine = FWindow.RunControl().Interpreter();
    const TValueModel& values = *FWindow.ValueModel();
    std::vector<std::pair<int, QString>> cells;
    int more = 0;
    for (int row = TValueModel::kFirstCellRow; row < values.rowCount(); ++row) {
        if (!values.Changed(row)) {
            continue;
        }
        // Only the first kSpokenCells changed rows are named, e.g. 11 changed cells give 8 named
        // ones and more = 3. Cell numbers count from kFirstCellRow, which is cell 0.
        if (static_cast<int>(cells.size()) < kSpokenCells) {
            cells.emplace_back(row - TValueModel::kFirstCellRow, values.Value(row));
        } else {
            ++more;
        }
    }
    // Qualified so that the free function is called; the unqualified name would find this member.
    return quarnel::ValueSummary(machine.GetAccumulator(), machine.GetInstructionPointer(),
                                 machine.GetZeroFlag(), machine.GetSignFlag(), cells, more);
}

QString TWorkbenchAccess::PositionSentence() const {
    // Both start at 0 before the editor fills them.
    int line = 0, column = 0;
    FWindow.Editor()->CaretLineColumn(&line, &column);
    return QStringLiteral("Zeile %1, Spalte %2.").arg(line).arg(column);
}

} // namespace quarnel
