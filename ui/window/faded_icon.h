#pragma once
// Icons whose disabled look cannot be taken for the enabled one: the style's
// own disabled form only shifts colours towards the window's, which leaves
// dark grey pictures (Anhalten) looking the same in both states.

#include <QIcon>

namespace quarnel {

// The same icon, drawn grey and faded where it is disabled.
QIcon WithFadedDisabled(const QIcon& icon);

} // namespace quarnel
