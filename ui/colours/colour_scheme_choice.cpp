/*
 * Ties the four colour actions to the TColourChoice values and keeps the choice in the
 * "Ansicht/Farben" setting as "Hell", "Dunkel", "Kontrast" or "System".
 */
#include "colours/colour_scheme_choice.h"

namespace quarnel {

// System is the initial value: its action is checked but not applied, because the desktop's
// palette is already in effect.
TColourSchemeChoice::TColourSchemeChoice(QObject* parent, const TActionList& actions)
    : QObject(parent), FChoice(actions, this, "Farben",
                               {{TActionId::ColoursLight, TColourChoice::Light, "Hell"},
                                {TActionId::ColoursDark, TColourChoice::Dark, "Dunkel"},
                                {TActionId::ColoursContrast, TColourChoice::Contrast, "Kontrast"},
                                {TActionId::ColoursSystem, TColourChoice::System, "System"}},
                               TColourChoice::System, &ApplyColourChoice) {}

} // namespace quarnel
