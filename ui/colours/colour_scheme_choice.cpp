#include "colours/colour_scheme_choice.h"

namespace quarnel {

TColourSchemeChoice::TColourSchemeChoice(QWidget* window)
    : QObject(window), FChoice(window, this, "Farben",
                               {{"ColoursLight", TColourChoice::Light, "Hell"},
                                {"ColoursDark", TColourChoice::Dark, "Dunkel"},
                                {"ColoursContrast", TColourChoice::Contrast, "Kontrast"},
                                {"ColoursSystem", TColourChoice::System, "System"}},
                               TColourChoice::System, &ApplyColourChoice) {}

} // namespace quarnel
