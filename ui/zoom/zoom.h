#pragma once
// One zoom for the whole window: editor, gutter, console, value list, error
// list and status bar grow and shrink together, in steps. The panes follow
// the owner; Ctrl and the mouse wheel over any of them zoom all. The steps
// are remembered between starts.

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quarnel {

class TZoom : public QObject {
    Q_OBJECT
public:
    // A step is a tenth of the designed size: the editor's 10-point font
    // grows by one point per step.
    static constexpr int kMinSteps = -4;
    static constexpr int kMaxSteps = 20;

    // window: Ctrl+wheel inside it zooms.
    explicit TZoom(QWidget* window);

    int Steps() const { return FSteps; }
    // Size relative to the designed one, e.g. 1.5 at 5 steps.
    double Factor() const { return Factor(FSteps); }
    static double Factor(int steps) { return (10.0 + steps) / 10.0; }

    // Kept within the limits.
    void SetSteps(int steps);
    void ZoomIn() { SetSteps(FSteps + 1); }
    void ZoomOut() { SetSteps(FSteps - 1); }
    void Reset() { SetSteps(0); }

    // The steps the last start left, within the limits; the designed size
    // when none are stored or the text is no number.
    void Restore();
    // Keeps the steps for the next start.
    void Remember() const;
    // What Remember kept, if anything.
    static std::optional<int> Remembered();

    // The widget's font, as it is now, scales with the zoom from here on;
    // then `fit` runs, for what depends on the font (row heights, widths).
    void Follow(QWidget* widget, std::function<void()> fit = {});
    // For panes that zoom their own way (the editor).
    void Follow(std::function<void(int steps)> apply);

signals:
    void changed(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FWindow;
    int FSteps = 0;
    int FWheel = 0; // eighths of a degree not yet turned into a step
    std::vector<std::function<void(int)>> FFollowers;
};

} // namespace quarnel
