/*
 * Turns a pointer drag, or the input axes when nothing is dragged, into one stick vector per
 * Update. Both sources pass through Shaped, so the same dead zone and length limit hold for
 * either.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/ui.h"

void Joystick::Update() {
  if (Input::GetMouseButtonDown(0) && StartsInside(Input::mousePosition())) {
    dragging_ = true;
    dragOrigin_ = Input::mousePosition();
  }
  if (dragging_ && !Input::GetMouseButton(0)) dragging_ = false;

  if (dragging_) {
    // At 2560x1440 the scale is 2, so the default range of 80 makes a 160-pixel drag a full push;
    // the floor of one pixel keeps a zero range from dividing by zero.
    const float pixels = std::max(1.0f, handleRange * UIRect::Scale(Input::screenSize()));
    value_ = Shaped((Input::mousePosition() - dragOrigin_) / pixels);
  } else {
    value_ = Shaped(Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")));
  }
}

// A hidden stick reads as centred and forgets a drag in progress.
void Joystick::OnDisable() {
  value_ = Vector2(0.0f);
  dragging_ = false;
}

bool Joystick::StartsInside(const Vector2& pointer) const {
  const auto* rect = GetComponent<UIRect>();
  return !rect || rect->Resolve(Input::screenSize()).Contains(pointer);
}

Vector2 Joystick::Shaped(Vector2 raw) const {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return Vector2(0.0f);  // a broken axis source
  const float length = glm::length(raw);
  if (length <= deadZone || length == 0.0f) return Vector2(0.0f);
  // Direction is kept: (1, 1) becomes about (0.71, 0.71), while (0.3, 0.4) stays as it is.
  return length > 1.0f ? raw / length : raw;
}
