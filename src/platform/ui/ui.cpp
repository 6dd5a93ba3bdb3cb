#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/engine.h"

ScreenRect UIRect::Resolve(const Vector2& screen) const {
  ScreenRect parentRect{0.0f, 0.0f, screen.x, screen.y};
  for (GameObject* p = gameObject()->parent(); p; p = p->parent()) {
    if (auto* r = p->GetComponent<UIRect>()) {
      parentRect = r->Resolve(screen);
      break;
    }
  }
  const float scale = screen.y / kReferenceHeight;
  const float x0 = parentRect.x + parentRect.width * anchorMin.x + offsetMin.x * scale;
  const float y0 = parentRect.y + parentRect.height * anchorMin.y + offsetMin.y * scale;
  const float x1 = parentRect.x + parentRect.width * anchorMax.x + offsetMax.x * scale;
  const float y1 = parentRect.y + parentRect.height * anchorMax.y + offsetMax.y * scale;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  const auto handlers = onClick;  // a handler may rebuild the list (or reload the scene)
  for (const auto& fn : handlers) {
    if (fn) fn();
  }
  return true;
}

void Scrollbar::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  for (const auto& fn : onValueChanged) fn(value);
}

bool PressButton(const std::string& name) {
  GameObject* o = GameObject::Find(name);
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  return button && button->Press();
}
