/*
 * Sends each press to one target: an input field, else a button, else a scrollbar, else the scene.
 * PointerDown keeps the chosen control in a handle, and the later calls fetch it again and do
 * nothing when it is null. Type and Key edit the field's UTF-8 text in whole code points, so that
 * no character is cut in half.
 */
#include "platform/window/pointer_router.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"

namespace {
// The second and later bytes of a UTF-8 code point.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Scrollbars run along their longer side; value 0 is the bottom (or the left).
void DragTo(Scrollbar& bar, const Vector2& at, const Vector2& screen) {
  const auto* rect = bar.GetComponent<UIRect>();
  if (!rect) return;
  const ScreenRect r = rect->Resolve(screen);
  const bool vertical = r.height >= r.width;
  const float length = vertical ? r.height : r.width;
  if (length <= 0.0f) return;
  // For a vertical bar at y 100 with height 200, a pointer at y 150 gives 50 / 200 = 0.25; one at
  // y 350 gives 1.25, held at 1.
  const float along = vertical ? at.y - r.y : at.x - r.x;
  bar.SetValue(std::clamp(along / length, 0.0f, 1.0f));
}

// `clipped`: the point lies outside a scroll view this object is inside, so nothing in it is hit.
template <class T>
void FindTopmost(const GameObject& object, const Vector2& at, const Vector2& screen, T*& found, bool clipped = false) {
  // An inactive object hides its whole subtree; a disabled control is only passed over, and its
  // children are still searched.
  if (!object.activeSelf()) return;
  const auto* rect = object.GetComponent<UIRect>();
  if (auto* control = object.GetComponent<T>(); control && control->enabled() && !clipped) {
    // A later hit overwrites an earlier one, so what remains at the end is the control drawn last.
    if (rect && rect->Resolve(screen).Contains(at)) found = control;
  }
  if (const auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled() && rect) {
    // Set after the object's own control was tested, so it cuts off only the descendants. Passed
    // by value, it does not reach siblings.
    clipped = clipped || !rect->Resolve(screen).Contains(at);
  }
  for (const auto& child : object.children()) FindTopmost(*child, at, screen, found, clipped);
}

// The topmost active control of type T whose rectangle holds `at`, or nullptr.
template <class T>
T* ControlAt(const Engine& engine, const Vector2& at, const Vector2& screen) {
  T* found = nullptr;
  for (const GameObject* root : UiRootsInDrawOrder(engine)) FindTopmost(*root, at, screen, found);
  return found;
}
}  // namespace

void PointerRouter::PointerDown(Engine& engine, const Vector2& at, const Vector2& screen) {
  pressed_ = nullptr;
  dragging_ = nullptr;
  // Null when the press misses every field, which is how a press elsewhere ends the typing.
  field_ = ControlAt<InputField>(engine, at, screen);
  if (field_) return;
  if (auto* button = ControlAt<Button>(engine, at, screen)) {
    pressed_ = button;
    return;
  }
  if (auto* bar = ControlAt<Scrollbar>(engine, at, screen)) {
    dragging_ = bar;
    DragTo(*bar, at, screen);
    return;
  }
  Camera* camera = Camera::main();
  if (!camera) return;
  const ViewRay ray = CameraView::Of(*camera, screen).ScreenPointToRay(at);
  RaycastHit hit;
  // The ray ends at the camera's far plane, so nothing beyond it is hit.
  if (Physics::Raycast(ray.origin, ray.direction, hit, camera->farClip)) engine.SendMouseDown(hit.gameObject());
}

void PointerRouter::PointerMove(const Vector2& at, const Vector2& screen) {
  if (Scrollbar* bar = dragging_.get()) DragTo(*bar, at, screen);
}

void PointerRouter::PointerUp(const Vector2& at, const Vector2& screen) {
  dragging_ = nullptr;
  Button* button = pressed_.get();
  pressed_ = nullptr;
  if (!button) return;
  // Resolved again at release, so a button that moved meanwhile is tested where it is now.
  const auto* rect = button->GetComponent<UIRect>();
  if (rect && rect->Resolve(screen).Contains(at)) button->Press();
}

size_t Utf8Length(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

void PointerRouter::Type(const std::string& text) {
  InputField* field = field_.get();
  if (!field || !field->isActiveAndEnabled()) return;
  // Add whole code points while the limit allows (0: no limit).
  size_t i = 0;
  while (i < text.size()) {
    size_t next = i + 1;
    while (next < text.size() && IsContinuationByte(text[next])) ++next;
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would be dropped
    // as control characters.
    if (static_cast<unsigned char>(text[i]) < 0x20) {
      i = next;  // no control characters in a name
      continue;
    }
    // Checked before each code point: with a limit of 5 and 4 already there, typing "ab" adds the
    // "a" and drops the rest.
    if (field->characterLimit != 0 && Utf8Length(field->text) >= field->characterLimit) break;
    field->text.append(text, i, next - i);
    i = next;
  }
}

void PointerRouter::Key(KeyCode key) {
  InputField* field = field_.get();
  if (!field) return;
  if (key == KeyCode::Return || key == KeyCode::Escape) {
    field_ = nullptr;
  } else if (key == KeyCode::Backspace && !field->text.empty()) {
    // Steps back to the lead byte: in 61 C3 A9 `end` goes from 2 to 1, and the erase leaves 61.
    // The test for empty text keeps size() - 1 from wrapping.
    size_t end = field->text.size() - 1;
    while (end > 0 && IsContinuationByte(field->text[end])) --end;
    field->text.erase(end);
  }
}
