/*
 * Moves the console pane between its own Console page and a second slot in the code splitter
 * beside the editor, and hides or shows the Console tab to match. Page switching and showing the
 * console both follow the current mode. The splitter widths are saved and restored only while the
 * panes are side by side.
 */
#include "window/page_layout.h"

#include <QApplication>
#include <QLayout>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

namespace quarnel {

namespace {

// Returns false when nothing in the application has focus.
bool HasFocus(const QWidget* pane) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == pane || pane->isAncestorOf(focus));
}

} // namespace

TPageLayout::TPageLayout(QTabWidget* pages, QSplitter* codeSplitter, QWidget* consolePage,
                         QWidget* consolePane, QWidget* editor, QWidget* console, QObject* parent)
    : QObject(parent), FPages(pages), FCodeSplitter(codeSplitter), FConsolePage(consolePage),
      FConsolePane(consolePane), FEditor(editor), FConsole(console) {}

void TPageLayout::SetSideBySide(bool on) {
    if (on == FSideBySide) {
        return;
    }
    FSideBySide = on;
    // Read before the pane is moved. Back on pages, the Console page becomes current only if the
    // console held the focus.
    const bool consoleHadFocus = HasFocus(FConsolePane);
    if (on) {
        // Measured before the pane is added, then split evenly. For example, 900 gives 450 and
        // 450, and 901 gives 450 and 451.
        const int total = FCodeSplitter->width();
        FCodeSplitter->addWidget(FConsolePane);
        FCodeSplitter->setStretchFactor(0, 1);
        FCodeSplitter->setStretchFactor(1, 1);
        FCodeSplitter->setSizes({total / 2, total - total / 2});
        // A hidden Console tab cannot stay the page being shown, so the Code page takes its place.
        FPages->setTabVisible(kConsolePage, false);
        if (FPages->currentIndex() == kConsolePage) {
            FPages->setCurrentIndex(kCodePage);
        }
    } else {
        FConsolePage->layout()->addWidget(FConsolePane);
        FPages->setTabVisible(kConsolePage, true);
        if (consoleHadFocus) {
            FPages->setCurrentIndex(kConsolePage);
        }
    }
    FConsolePane->show();
}

void TPageLayout::ShowConsole() {
    FPages->setCurrentIndex(FSideBySide ? kCodePage : kConsolePage);
}

void TPageLayout::SwitchPage() {
    if (!FSideBySide) {
        FPages->setCurrentIndex(FPages->currentIndex() == kCodePage ? kConsolePage : kCodePage);
        return;
    }
    // Both panes are on one page: F12 goes there, or from one pane to the
    // other.
    if (FPages->currentIndex() != kCodePage) {
        FPages->setCurrentIndex(kCodePage);
    } else if (HasFocus(FEditor)) {
        FConsole->setFocus();
    } else {
        FEditor->setFocus();
    }
}

void TPageLayout::WidenConsolePane(int width) {
    const QList<int> sizes = FCodeSplitter->sizes();
    if (!FSideBySide || sizes.size() < 2 || sizes[1] >= width) {
        return;
    }
    const int total = sizes[0] + sizes[1];
    // The pane never shrinks, and the editor keeps a third. With sizes 700 and 200 and width 500,
    // the total is 900 and the cap is 600, giving 400 and 500. With width 800, the result is 300
    // and 600.
    const int pane = std::max(sizes[1], std::min(width, total - total / 3));
    FCodeSplitter->setSizes({total - pane, pane});
}

QByteArray TPageLayout::SideBySideState() const {
    return FSideBySide ? FCodeSplitter->saveState() : QByteArray();
}

void TPageLayout::RestoreSideBySideState(const QByteArray& state) {
    if (FSideBySide && !state.isEmpty()) {
        FCodeSplitter->restoreState(state);
    }
}

} // namespace quarnel
