#pragma once
// How fast a run goes, shown twice: in the Ansicht menu by its actions, in
// the tool bar by a box that picks them and follows them. Remembered between
// starts; the run control hears of every choice.

#include "choice/saved_choice.h"

#include <QObject>

class QComboBox;

namespace quarnel {

class TTempoChoice : public QObject {
    Q_OBJECT
public:
    // The box is the window's to place.
    TTempoChoice(QObject* parent, const TActionList& actions);

    void Restore() { FChoice.Restore(); }
    // Commands per second; 0 is as fast as the machine can.
    int Current() const { return FChoice.Current(); }
    QComboBox* Box() const { return FBox; }

signals:
    void chosen(int commandsPerSecond);

private:
    QComboBox* FBox;
    TMenuChoice<int> FChoice;
};

} // namespace quarnel
