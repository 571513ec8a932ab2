#pragma once
// The status bar's four panels: caret position, modified state, input mode,
// and a free field.

#include <QObject>

class QLabel;
class QStatusBar;

namespace quarnel {

class TCodeEditor;

class TStatusPanels : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 4;

    explicit TStatusPanels(QStatusBar* bar);

    QLabel* Panel(int index) const { return FPanels[index]; }
    // Shows the editor's caret position, modified state and input mode.
    void Show(const TCodeEditor& editor);

private:
    QLabel* FPanels[kCount] = {};
};

} // namespace quarnel
