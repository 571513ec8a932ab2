// The main window's view settings: the zoom that all panes follow, the
// presentation mode, the colour choice, and what the window remembers
// between starts.

#include "window/main_window.h"

#include "common/colour_scheme.h"
#include "common/workbench_settings.h"
#include "console/console.h"
#include "editor/code_editor.h"
#include "values/value_view.h"
#include "window/page_layout.h"
#include "window/presentation.h"
#include "window/status_panels.h"
#include "window/zoom.h"

#include <QAction>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>

namespace quarnel {

namespace {

struct TChoiceAction {
    const char* Action;
    TColourChoice Choice;
};
constexpr TChoiceAction kChoiceActions[] = {{"ColoursLight", TColourChoice::Light},
                                            {"ColoursDark", TColourChoice::Dark},
                                            {"ColoursContrast", TColourChoice::Contrast},
                                            {"ColoursSystem", TColourChoice::System}};

struct TLayoutChoice {
    const char* Action;
    bool SideBySide;
};
constexpr TLayoutChoice kLayouts[] = {{"PagesLayout", false}, {"SideBySideLayout", true}};

const QString kLayoutKey = QStringLiteral("Aufteilung");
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

    Bind("ZoomIn", FZoom, &TZoom::ZoomIn);
    Bind("ZoomOut", FZoom, &TZoom::ZoomOut);
    Bind("ZoomReset", FZoom, &TZoom::Reset);
    FPresentation = new TPresentation(this, *FZoom, (*FActions)["Presentation"]);
    Bind("Presentation", FPresentation, &TPresentation::Toggle);

    for (const TChoiceAction& entry : kChoiceActions) {
        QAction* action = (*FActions)[entry.Action];
        const TColourChoice choice = entry.Choice;
        connect(action, &QAction::triggered, this, [choice] {
            TWorkbenchSettings().SetColourChoice(choice);
            ApplyColourChoice(choice);
        });
    }
    for (const TLayoutChoice& entry : kLayouts) {
        connect((*FActions)[entry.Action], &QAction::triggered, this, [this, entry] {
            FLayout->SetSideBySide(entry.SideBySide);
            FitValuePanel();
            TWorkbenchSettings().SetChoice(kLayoutKey, QString::fromLatin1(entry.Action));
        });
    }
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
    const QString layout = settings.Choice(kLayoutKey);
    for (const TLayoutChoice& entry : kLayouts) {
        if (layout == QLatin1String(entry.Action)) {
            (*FActions)[entry.Action]->trigger();
        }
    }
    FLayout->RestoreSideBySideState(settings.SplitterState(kSideBySideSplitter));
    for (QSplitter* splitter : {FPageSplitter, FConsoleSplitter}) {
        if (const QByteArray state = settings.SplitterState(splitter->objectName());
            !state.isEmpty()) {
            splitter->restoreState(state);
        }
    }
    FZoom->SetSteps(settings.Zoom());
    const TColourChoice choice = settings.ColourChoice();
    for (const TChoiceAction& entry : kChoiceActions) {
        (*FActions)[entry.Action]->setChecked(entry.Choice == choice);
    }
    RestoreRunChoices();
    // Widths remembered from a smaller font or fewer columns would cut the
    // values off.
    if (FConsoleSplitter->sizes().value(1) < FValueView->FittingWidth()) {
        FitValuePanel();
    }
    // The desktop's palette is already in effect.
    if (choice != TColourChoice::System) {
        ApplyColourChoice(choice);
    }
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
    settings.SetZoom(FZoom->Steps());
}

} // namespace quarnel
