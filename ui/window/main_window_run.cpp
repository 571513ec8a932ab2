// The window's part in watching a program run: breakpoints, the commands
// that stop and go on, and the step count.

#include "window/main_window.h"

#include "document/document.h"
#include "editor/code_editor.h"
#include "editor/run_marks.h"
#include "run/run_control.h"
#include "window/action_list.h"
#include "window/status_panels.h"

namespace quarnel {

void TMainWindow::ConnectRunViews() {

    connect(FRunMarks, &TRunMarks::refused, this, &TMainWindow::ShowRefusal);
    // Breakpoints belong to the text they were set in.
    connect(FDocument, &TDocument::cleared, FRunMarks, &TRunMarks::ClearBreakpoints);
    // Nor can Schritt zurück lead back into it.
    connect(FDocument, &TDocument::cleared, FRunControl, &TRunControl::ForgetHistory);
    connect(FRunControl, &TRunControl::executedCountChanged, FStatus,
            &TStatusPanels::ShowExecutedCount);
}

} // namespace quarnel
