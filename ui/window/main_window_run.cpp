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

#include <QStatusBar>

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

    connect(FRunMarks, &TRunMarks::refused, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, 10000); });
    // Breakpoints belong to the text they were set in.
    connect(FDocument, &TDocument::cleared, FRunMarks, &TRunMarks::ClearBreakpoints);
    connect(FRunControl, &TRunControl::executedCountChanged, FStatus,
            &TStatusPanels::ShowExecutedCount);
}

} // namespace quarnel
