#pragma once
// The colour scheme as the Ansicht menu offers it ("Hell", "Dunkel",
// "System"), remembered between starts.

#include "choice/saved_choice.h"
#include "common/colour_scheme.h"

#include <QObject>

namespace quarnel {

class TColourSchemeChoice : public QObject {
public:
    TColourSchemeChoice(QObject* parent, const TActionList& actions);

    // The desktop's palette is in effect at start; another choice takes over
    // from it here.
    void Restore() { FChoice.Restore(); }

private:
    TMenuChoice<TColourChoice> FChoice;
};

} // namespace quarnel
