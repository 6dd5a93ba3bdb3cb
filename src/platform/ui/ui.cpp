/*
 * Places UI rectangles on the screen and runs buttons, scroll bars and scrolling views. No
 * rectangle is cached: Resolve works its way up the parents at each call, so a changed anchor,
 * offset or shift counts from the next one. A press or a moved bar runs its bound handlers before
 * returning. ScrollRect turns its bar's value into the offsets of its content.
 */
#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"

ScreenRect UIRect::Resolve(const Vector2& screen) const {
  ScreenRect parentRect{0.0f, 0.0f, screen.x, screen.y};
  // Stops at the nearest ancestor with a UIRect, because that one's own Resolve takes in those
  // above it. Without such an ancestor the parent is the whole screen.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent()) {
    if (auto* r = p->GetComponent<UIRect>()) {
      parentRect = r->Resolve(screen);
      break;
    }
  }
  const float scale = Scale(screen);
  const Anchors a = upright && Upright(screen) ? *upright : Anchors{anchorMin, anchorMax, offsetMin, offsetMax};
  // At 1280x720 the scale is 1, so the default anchors of 0.5 and offsets of -50 and 50 give x
  // from 590 to 690.
  const float x0 = parentRect.x + parentRect.width * a.min.x + (a.offsetMin.x + shift.x) * scale;
  const float y0 = parentRect.y + parentRect.height * a.min.y + (a.offsetMin.y + shift.y) * scale;
  const float x1 = parentRect.x + parentRect.width * a.max.x + (a.offsetMax.x + shift.x) * scale;
  const float y1 = parentRect.y + parentRect.height * a.max.y + (a.offsetMax.y + shift.y) * scale;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float UIRect::Scale(const Vector2& screen) {
  const float shorter = std::min(screen.x, screen.y);
  // 1280x720 gives 1; 360x640 would give 0.5 and is held at 0.75. An empty screen gets the same
  // floor, so the result can be divided by.
  return shorter > 0.0f ? std::max(shorter / kReferenceSide, kMinScale) : kMinScale;
}

std::vector<ScreenRect> CoveredByUi(const Engine& engine, const Vector2& screen, bool texts) {
  std::vector<ScreenRect> covered;
  for (const UIRect* rect : engine.Components<UIRect>()) {
    // An object with several UIRects counts once, through the one GetComponent returns.
    if (!rect->isActiveAndEnabled() || rect->gameObject()->GetComponent<UIRect>() != rect) continue;
    const GameObject& object = *rect->gameObject();
    const auto* image = object.GetComponent<Image>();
    const auto* text = object.GetComponent<Text>();
    if ((image && image->enabled() && image->color.w > 0.05f) ||
        (texts && text && text->enabled() && !text->text.empty())) {
      covered.push_back(rect->Resolve(screen));
    }
  }
  return covered;
}

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  if (Covered()) return false;
  const auto handlers = onClick;  // a handler may rebuild the list (or reload the scene)
  for (const auto& fn : handlers) {
    if (fn) fn();
  }
  return true;
}

bool Button::Covered() const {
  const GameObject* cover = coveredBy.get();
  return cover && cover->activeInHierarchy();
}

// Handlers get the clamped value, and run even when it equals the old one.
void Scrollbar::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  for (const auto& fn : onValueChanged) fn(value);
}

std::vector<GameObject*> UiRootsInDrawOrder(const Engine& engine) {
  std::vector<GameObject*> roots;
  for (const auto& root : engine.roots()) roots.push_back(root.get());
  auto order = [](const GameObject* root) {
    const auto* rect = root->GetComponent<UIRect>();
    return rect ? rect->sortingOrder : 0;
  };
  std::stable_sort(roots.begin(), roots.end(), [&](const GameObject* a, const GameObject* b) { return order(a) < order(b); });
  return roots;
}

bool PressButton(const std::string& name) {
  GameObject* o = GameObject::Find(name);
  auto* button = o ? o->GetComponent<Button>() : nullptr;
  return button && button->Press();
}

float ScrollRect::ViewportHeight() const {
  const auto* rect = GetComponent<UIRect>();
  const Vector2 screen = Input::screenSize();
  if (!rect || screen.y <= 0.0f) return 0.0f;
  // Back from pixels to reference pixels, the unit of `height`.
  return rect->Resolve(screen).height / UIRect::Scale(screen);
}

float ScrollRect::Offset() const {
  const Scrollbar* bar = verticalScrollbar.get();
  const float travel = std::max(0.0f, height - ViewportHeight());
  // Content 1000 high in a viewport of 400 can travel 600: value 1 gives 0, 0.25 gives 450 and 0
  // gives 600. Without a bar the view stays at the top.
  return (1.0f - (bar ? bar->value : 1.0f)) * travel;
}

void ScrollRect::Update() {
  Scrollbar* bar = verticalScrollbar.get();
  const float viewport = ViewportHeight();
  if (bar) {
    bar->size = height > 0.0f ? std::clamp(viewport / height, 0.05f, 1.0f) : 1.0f;
    const float wheel = Input::mouseScrollDelta().y;
    const auto* rect = GetComponent<UIRect>();
    if (wheel != 0.0f && rect && rect->Resolve(Input::screenSize()).Contains(Input::mousePosition())) {
      // Scaling by the bar's size makes a notch a smaller share of longer content: at size 0.4 the
      // default step moves the value by 0.1.
      bar->SetValue(bar->value + wheel * wheelStep * bar->size);
    }
  }
  if (auto* rect = content ? content->GetComponent<UIRect>() : nullptr) {
    // Read after the wheel has moved the bar, so the content follows in the same Update.
    const float offset = Offset();
    // With both anchors on the viewport's top edge, the offsets alone set the height: offset 450
    // and height 1000 give -550 and 450.
    rect->anchorMin = Vector2(0.0f, 1.0f);
    rect->anchorMax = Vector2(1.0f, 1.0f);
    rect->offsetMin = Vector2(rect->offsetMin.x, offset - height);
    rect->offsetMax = Vector2(rect->offsetMax.x, offset);
  }
}
