#pragma once
// The status bar's four panels: caret position, modified state, input mode,
// and a free field; at the right end, which syntax file is in effect.

#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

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
    // "Schritte: N" in the free field, which widens to hold it.
    void ShowExecutedCount(quint64 count);
    // Names the syntax file in effect (or the built-in defaults).
    void ShowSyntaxSource(const QString& note);
    QLabel* SyntaxSource() const { return FSyntaxSource; }
    // The panels' widths for the window's zoom, relative to the designed;
    // the free field keeps room for its whole text.
    void Scale(double factor);

    // A note for a while (why something was refused) where the syntax file
    // is named; the four panels stay in view.
    void ShowMessage(const QString& text, int milliseconds);
    // The note in view, empty when there is none.
    QString Message() const;

private:
    void FitFreeField();

    QLabel* FPanels[kCount] = {};
    QLabel* FSyntaxSource = nullptr;
    QLabel* FMessage = nullptr;
    QTimer* FMessageTimer = nullptr;
};

} // namespace quarnel
