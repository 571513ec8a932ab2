// The window's part in watching a program run: breakpoints, the commands
// that stop and go on, the number format and the step count.

#include "window/main_window.h"

#include "common/workbench_settings.h"
#include "document/document.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "run/run_control.h"
#include "values/value_view.h"
#include "window/action_list.h"
#include "window/status_panels.h"

#include <QComboBox>
#include <QToolBar>

namespace quarnel {

namespace {

struct TFormatChoice {
    TActionId Action;
    TNumberFormat Format;
};

const TFormatChoice kFormats[] = {{TActionId::DecimalNumbers, TNumberFormat::Decimal},
                                  {TActionId::HexNumbers, TNumberFormat::Hexadecimal},
                                  {TActionId::BothNumbers, TNumberFormat::Both}};

struct TTempo {
    TActionId Action;
    int CommandsPerSecond; // 0: as fast as the machine can
    const char* Shown;     // in the tool bar's box
};

const TTempo kTempos[] = {{TActionId::Tempo1, 1, "1/s"},    {TActionId::Tempo2, 2, "2/s"},
                          {TActionId::Tempo5, 5, "5/s"},    {TActionId::Tempo10, 10, "10/s"},
                          {TActionId::Tempo25, 25, "25/s"}, {TActionId::TempoMax, 0, "maximal"}};

const QString kFormatKey = QStringLiteral("Zahlenformat");
const QString kTempoKey = QStringLiteral("Tempo");

} // namespace

void TMainWindow::ConnectRunViews() {

    for (const TFormatChoice& choice : kFormats) {
        connect((*FActions)[choice.Action], &QAction::triggered, this, [this, choice] {
            FValueModel->SetNumberFormat(choice.Format);
            TWorkbenchSettings().SetChoice(kFormatKey, (*FActions)[choice.Action]->objectName());
        });
    }

    AddTempoBox();

    connect(FRunMarks, &TRunMarks::refused, this, &TMainWindow::ShowRefusal);
    // Breakpoints belong to the text they were set in.
    connect(FDocument, &TDocument::cleared, FRunMarks, &TRunMarks::ClearBreakpoints);
    // Nor can Schritt zurück lead back into it.
    connect(FDocument, &TDocument::cleared, FRunControl, &TRunControl::ForgetHistory);
    connect(FRunControl, &TRunControl::executedCountChanged, FStatus,
            &TStatusPanels::ShowExecutedCount);
}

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
            TWorkbenchSettings().SetChoice(kTempoKey, (*FActions)[tempo.Action]->objectName());
        });
        if (action->isChecked()) {
            box->setCurrentIndex(index);
        }
    }
    connect(box, &QComboBox::activated, this,
            [this](int index) { (*FActions)[kTempos[index].Action]->trigger(); });
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        bar->insertWidget((*FActions)[TActionId::StepBack], box);
    }
}

// A stored choice that names none of the actions (a damaged or foreign
// settings file) leaves the default.
void TMainWindow::RestoreRunChoices() {
    const TWorkbenchSettings settings;
    const QString format = settings.Choice(kFormatKey);
    for (const TFormatChoice& choice : kFormats) {
        if (format == (*FActions)[choice.Action]->objectName()) {
            (*FActions)[choice.Action]->trigger();
        }
    }
    const QString tempo = settings.Choice(kTempoKey);
    for (const TTempo& choice : kTempos) {
        if (tempo == (*FActions)[choice.Action]->objectName()) {
            (*FActions)[choice.Action]->trigger();
        }
    }
}

} // namespace quarnel
