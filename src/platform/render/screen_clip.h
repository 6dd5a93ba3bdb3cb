#pragma once
// Draws its object and everything under it only inside a rectangle of the screen: a figure
// standing in a card of a scrolling list is cut at the list's edge, as the card is.
#include "platform/core/component.h"

class ScreenClip final : public Component {
 public:
  // x, y, width, height in pixels, origin bottom left.
  glm::vec4 rect{0.0f};
};
