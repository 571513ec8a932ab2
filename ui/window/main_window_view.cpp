// The main window's view: the zoom that all panes follow, the presentation
// mode, the choices of the Ansicht menu, and what the window remembers
// between starts.

#include "window/main_window.h"

#include "choice/saved_choice.h"
#include "colours/colour_scheme_choice.h"
#include "common/workbench_settings.h"
#include "console/console.h"
#include "editor/code_editor.h"
#include "run/run_control.h"
#include "tempo/tempo_choice.h"
#include "values/number_format_choice.h"
#include "values/value_view.h"
#include "window/page_layout.h"
#include "window/presentation.h"
#include "window/status_panels.h"
#include "zoom/zoom.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace quarnel {

namespace {

const QString kSideBySideSplitter = QStringLiteral("CodeSplitter");

} // namespace

void TMainWindow::SetUpView() {
    FZoom = new TZoom(this);
    // Scintilla zooms by points on every style, the gutter's included; one
    // step is one point on the editor's 10-point font.
    FZoom->Follow([this](int steps) { FEditor->zoomTo(steps); });
    FZoom->Follow(FConsole);
    FZoom->Follow(FErrorList);
    // The value list keeps room for its widest value.
    FZoom->Follow(FValueView, [this] { FitValuePanel(); });
    // And when the number format brings or takes the Hex column.
    connect(FValueModel, &QAbstractItemModel::columnsInserted, this, &TMainWindow::FitValuePanel);
    connect(FValueModel, &QAbstractItemModel::columnsRemoved, this, &TMainWindow::FitValuePanel);
    FZoom->Follow(statusBar(), [this] { FStatus->Scale(FZoom->Factor()); });

    Bind(TActionId::ZoomIn, FZoom, &TZoom::ZoomIn);
    Bind(TActionId::ZoomOut, FZoom, &TZoom::ZoomOut);
    Bind(TActionId::ZoomReset, FZoom, &TZoom::Reset);
    FPresentation = new TPresentation(this, *FZoom, (*FActions)[TActionId::Presentation]);
    Bind(TActionId::Presentation, FPresentation, &TPresentation::Toggle);

    FColourChoice = new TColourSchemeChoice(this, *FActions);
    FNumberFormat = new TNumberFormatChoice(this, *FActions, FValueModel);
    FTempo = new TTempoChoice(this, *FActions);
    connect(FTempo, &TTempoChoice::chosen, FRunControl, &TRunControl::SetTempo);
    if (auto* bar = findChild<QToolBar*>(QStringLiteral("ToolBar"))) {
        bar->insertWidget((*FActions)[TActionId::StepBack], FTempo->Box());
    }
    FLayoutChoice = std::make_unique<TMenuChoice<bool>>(
        *FActions, this, "Aufteilung",
        std::vector<TChoiceOption<bool>>{{TActionId::PagesLayout, false},
                                         {TActionId::SideBySideLayout, true}},
        false, [this](bool sideBySide) {
            FLayout->SetSideBySide(sideBySide);
            FitValuePanel();
        });
}

void TMainWindow::FitValuePanel() {
    const int wanted = FValueView->FittingWidth();
    // Beside the editor, the console's pane is narrow: it grows first, to
    // hold the values beside a console at least half as wide.
    const int console = std::max(wanted / 2, FConsole->minimumSizeHint().width());
    FLayout->WidenConsolePane(wanted + console + FConsoleSplitter->handleWidth());
    const QList<int> sizes = FConsoleSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int values = std::min(wanted, total * 2 / 3);
    FConsoleSplitter->setSizes({total - values, values});
}

void TMainWindow::RestoreSettings() {
    const TWorkbenchSettings settings;
    // Qt checks what it restores: a damaged entry leaves the designed size.
    if (const QByteArray geometry = settings.WindowGeometry(); !geometry.isEmpty()) {
        restoreGeometry(geometry);
    }
    if (const QByteArray state = settings.WindowState(); !state.isEmpty()) {
        restoreState(state);
    }
    // Before the splitters: side by side, one more holds code and console.
    FLayoutChoice->Restore();
    FLayout->RestoreSideBySideState(settings.SplitterState(kSideBySideSplitter));
    for (QSplitter* splitter : {FPageSplitter, FConsoleSplitter}) {
        if (const QByteArray state = settings.SplitterState(splitter->objectName());
            !state.isEmpty()) {
            splitter->restoreState(state);
        }
    }
    FZoom->Restore();
    FNumberFormat->Restore();
    FTempo->Restore();
    // Widths remembered from a smaller font or fewer columns would cut the
    // values off.
    if (FConsoleSplitter->sizes().value(1) < FValueView->FittingWidth()) {
        FitValuePanel();
    }
    FColourChoice->Restore();
}

void TMainWindow::SaveSettings() {
    // The window as it was before the presentation mode, which is for the
    // lesson, not for the next start. Leaving the full screen takes effect
    // only once the window system has placed the window again, so the place
    // is the one noted on entering.
    const bool presenting = FPresentation->Active();
    FPresentation->Leave();
    TWorkbenchSettings settings;
    settings.SetWindowGeometry(presenting ? FPresentation->NormalGeometry() : saveGeometry());
    settings.SetWindowState(saveState());
    for (QSplitter* splitter : {FPageSplitter, FConsoleSplitter}) {
        settings.SetSplitterState(splitter->objectName(), splitter->saveState());
    }
    // On pages of their own, the widths side by side from before stay.
    if (const QByteArray state = FLayout->SideBySideState(); !state.isEmpty()) {
        settings.SetSplitterState(kSideBySideSplitter, state);
    }
    FZoom->Remember();
}

} // namespace quarnel
