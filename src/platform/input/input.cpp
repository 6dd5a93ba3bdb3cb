#include "platform/input/input.h"

#include "platform/core/engine.h"

namespace {
int KeyIndex(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < InputFrame::kKeys ? i : 0;
}
bool ValidButton(int button) { return button >= 0 && button < InputFrame::kButtons; }
float Digital(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
}  // namespace

void ScriptedInput::PointerDown(const Vector2& at, int button) {
  if (!ValidButton(button)) return;
  pointer_ = at;
  if (!held_[button]) pressedSincePoll_[button] = true;
  held_[button] = true;
}

void ScriptedInput::PointerMove(const Vector2& to) { pointer_ = to; }

void ScriptedInput::PointerUp(int button) {
  if (!ValidButton(button)) return;
  if (held_[button]) releasedSincePoll_[button] = true;
  held_[button] = false;
}

void ScriptedInput::KeyDown(KeyCode key) {
  const int i = KeyIndex(key);
  if (!keys_[i]) keyPressedSincePoll_[i] = true;
  keys_[i] = true;
}

void ScriptedInput::KeyUp(KeyCode key) {
  const int i = KeyIndex(key);
  if (keys_[i]) keyReleasedSincePoll_[i] = true;
  keys_[i] = false;
}

bool ScriptedInput::keyHeld(KeyCode key) const { return keys_[KeyIndex(key)]; }

void ScriptedInput::SetAxis(const std::string& name, float value) { axes_[name] = value; }

void ScriptedInput::Poll(InputFrame& frame) {
  for (int b = 0; b < InputFrame::kButtons; ++b) {
    frame.down[b] = pressedSincePoll_[b];
    frame.up[b] = releasedSincePoll_[b];
    frame.held[b] = held_[b] || pressedSincePoll_[b];
  }
  pressedSincePoll_.fill(false);
  releasedSincePoll_.fill(false);
  frame.pointerDelta = pointer_ - polledPointer_ + extraDelta_;
  extraDelta_ = Vector2(0.0f);
  frame.pointer = pointer_;
  polledPointer_ = pointer_;
  frame.scrollDelta = scroll_;
  scroll_ = Vector2(0.0f);
  for (int k = 0; k < InputFrame::kKeys; ++k) {
    frame.keyDown[k] = keyPressedSincePoll_[k];
    frame.keyUp[k] = keyReleasedSincePoll_[k];
    frame.keyHeld[k] = keys_[k] || keyPressedSincePoll_[k];
  }
  keyPressedSincePoll_.fill(false);
  keyReleasedSincePoll_.fill(false);
  frame.axes = axes_;
  frame.screenSize = screen_;
}

bool Input::GetMouseButton(int b) { return ValidButton(b) && Engine::current().input().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && Engine::current().input().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && Engine::current().input().up[b]; }
Vector2 Input::mousePosition() { return Engine::current().input().pointer; }
Vector2 Input::mouseScrollDelta() { return Engine::current().input().scrollDelta; }
Vector2 Input::screenSize() { return Engine::current().input().screenSize; }

float Input::GetAxis(const std::string& name) {
  const InputFrame& f = Engine::current().input();
  if (auto it = f.axes.find(name); it != f.axes.end()) return it->second;
  if (name == "Mouse X") return f.pointerDelta.x * 0.1f;
  if (name == "Mouse Y") return f.pointerDelta.y * 0.1f;
  auto key = [&f](KeyCode k) { return f.keyHeld[KeyIndex(k)]; };
  if (name == "Horizontal")
    return Digital(key(KeyCode::D) || key(KeyCode::RightArrow), key(KeyCode::A) || key(KeyCode::LeftArrow));
  if (name == "Vertical")
    return Digital(key(KeyCode::W) || key(KeyCode::UpArrow), key(KeyCode::S) || key(KeyCode::DownArrow));
  return 0.0f;
}

bool Input::GetKey(KeyCode key) { return Engine::current().input().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Engine::current().input().keyDown[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Engine::current().input().keyUp[KeyIndex(key)]; }
