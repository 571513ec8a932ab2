// The window's part in watching a program run: breakpoints, the commands
// that stop and go on, the number format and the step count.

#include "window/main_window.h"

#include "common/error_box.h"
#include "common/qt_text.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "run/run_control.h"
#include "values/value_view.h"
#include "window/action_list.h"
#include "window/status_panels.h"

#include <QComboBox>
#include <QStatusBar>
#include <QToolBar>

namespace quarnel {

void TMainWindow::ConnectRunViews() {
    auto bind = [this](const char* name, auto handler) {
        connect((*FActions)[name], &QAction::triggered, this, [this, handler] {
            try {
                handler();
            } catch (const std::exception& e) {
                TErrorBox::Show(this, ErrorText(e));
            }
        });
    };
    bind("Continue", [this] { FRunControl->Continue(); });
    bind("RunToCursor", [this] { FRunControl->RunToCursor(); });
    bind("Pause", [this] { FRunControl->Pause(); });
    bind("StepBack", [this] { FRunControl->StepBack(); });
    bind("ToggleBreakpoint", [this] { FRunMarks->ToggleBreakpointAtCaret(); });

    const std::pair<const char*, TNumberFormat> formats[] = {
        {"DecimalNumbers", TNumberFormat::Decimal},
        {"HexNumbers", TNumberFormat::Hexadecimal},
        {"BothNumbers", TNumberFormat::Both},
    };
    for (const auto& [name, format] : formats) {
        connect((*FActions)[name], &QAction::triggered, this, [this, format = format] {
            FValueModel->SetNumberFormat(format);
        });
    }

    AddTempoBox();

    connect(FRunMarks, &TRunMarks::refused, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, 10000); });
    // Breakpoints belong to the text they were set in.
    connect(FDocument, &TDocument::cleared, FRunMarks, &TRunMarks::ClearBreakpoints);
    connect(FRunControl, &TRunControl::executedCountChanged, FStatus,
            &TStatusPanels::ShowExecutedCount);
}

namespace {

struct TTempo {
    const char* Action;
    int CommandsPerSecond; // 0: as fast as the machine can
    const char* Shown;     // in the tool bar's box
};

const TTempo kTempos[] = {{"Tempo1", 1, "1/s"},   {"Tempo2", 2, "2/s"},
                          {"Tempo5", 5, "5/s"},   {"Tempo10", 10, "10/s"},
                          {"Tempo25", 25, "25/s"}, {"TempoMax", 0, "maximal"}};

} // namespace

// The tempo is one choice shown twice: in the Ansicht menu by its actions,
// in the tool bar by a box that triggers them and follows them.
void TMainWindow::AddTempoBox() {
    auto* box = new QComboBox;
    box->setObjectName(QStringLiteral("TempoBox"));
    box->setAccessibleName(QStringLiteral("Tempo"));
    box->setToolTip(QStringLiteral("Tempo"));
    box->setFocusPolicy(Qt::NoFocus); // keys stay with the editor and the console
    for (const TTempo& tempo : kTempos) {
        box->addItem(QString::fromLatin1(tempo.Shown));
        QAction* action = (*FActions)[tempo.Action];
        const int index = box->count() - 1;
        connect(action, &QAction::triggered, this, [this, box, index, tempo = tempo] {
            FRunControl->SetTempo(tempo.CommandsPerSecond);
            box->setCurrentIndex(index);
        });
        if (action->isChecked()) {
            box->setCurrentIndex(index);
        }
    }
    connect(box, &QComboBox::activated, this, [this](int index) {
        (*FActions)[kTempos[index].Action]->trigger();
    });
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        bar->insertWidget((*FActions)["StepBack"], box);
    }
}

} // namespace quarnel
