#pragma once
// What makes the workbench usable with a screen reader and the keyboard
// alone: the run told in sentences, keys that move the focus between the
// window's parts, and keys that read the machine's values and the caret's
// place. It hangs on the window's widgets and actions; the window only
// creates it.

#include <QObject>
#include <QString>

class QWidget;

namespace quarnel {

class TAnnouncer;
class TMainWindow;
class TRunNarrator;

class TWorkbenchAccess : public QObject {
    Q_OBJECT
public:
    explicit TWorkbenchAccess(TMainWindow& window);

    TAnnouncer& Announcer() { return *FAnnouncer; }
    TRunNarrator& Narrator() { return *FNarrator; }

    // "Akkumulator 42, Befehlszeiger 7, Zero falsch, Sign falsch, Zelle 0: 5."
    // with the cells the last step or run changed.
    QString ValueSummary() const;
    // "Zeile 4, Spalte 7."
    QString PositionSentence() const;
    // Brings the page holding the target to the front and gives it the
    // keyboard focus.
    void FocusOn(QWidget* target);

private:
    void ConnectKeys();

    TMainWindow& FWindow;
    TAnnouncer* FAnnouncer;
    TRunNarrator* FNarrator;
};

} // namespace quarnel
