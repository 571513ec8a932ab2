#pragma once
// The presentation mode for a projector: full screen and large text in one
// key, and back to the window and the zoom as they were.

#include <QByteArray>
#include <QObject>

class QAction;
class QMainWindow;

namespace quarnel {

class TZoom;

class TPresentation : public QObject {
    Q_OBJECT
public:
    // The zoom the mode shows at least: twice the designed size.
    static constexpr int kSteps = 10;

    // action: the checkable action that shows whether the mode is on.
    TPresentation(QMainWindow* window, TZoom& zoom, QAction* action);

    bool Active() const { return FActive; }
    void Toggle();
    void Enter();
    void Leave();
    // The window's geometry from before the mode, for remembering it.
    QByteArray NormalGeometry() const { return FGeometry; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow* FWindow;
    TZoom& FZoom;
    QAction* FAction;
    bool FActive = false;
    int FStepsBefore = 0;
    Qt::WindowStates FStateBefore;
    QByteArray FGeometry;
};

} // namespace quarnel
