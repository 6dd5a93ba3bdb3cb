#pragma once
// The game's one look for panels and buttons, shared by the scene's UI and the window's own
// panel (the pause menu): opaque rounded panels in a deep blue, glossy buttons in gold, a
// pressed-in blue for what is chosen.
#include "platform/core/math.h"

inline const Color kPanelColor{0.07f, 0.08f, 0.17f, 1.0f};
inline const Color kButtonColor{0.98f, 0.72f, 0.10f, 1.0f};
inline const Color kQuietButtonColor{0.24f, 0.30f, 0.46f, 1.0f};  // a button at rest beside the main one
inline const Color kTextColor{1.0f};
inline const Color kButtonInk{0.12f, 0.08f, 0.02f, 1.0f};  // text on a gold button
