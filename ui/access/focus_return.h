#pragma once
// Gives the keys back to the main window when one of its dialogs closes and
// nobody took them: some desktops (and a bare X server) hand them to no
// window at all, and a user without a mouse is then locked out of menus and
// shortcuts until a click.

#include <QObject>

class QWidget;
class QWindow;

namespace quarnel {

class TFocusReturn : public QObject {
    Q_OBJECT
public:
    explicit TFocusReturn(QWidget* mainWindow);

private:
    void FocusWindowChanged(QWindow* window);
    void DialogVisibleChanged(bool visible);

    QWidget* FMain;
};

} // namespace quarnel
