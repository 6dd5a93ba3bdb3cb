/*
 * Collects input events between engine frames and hands them over as one InputFrame per poll,
 * which the static Input getters then read from the current engine. Events change the held state
 * at once and also latch press and release edges. Poll copies both into the frame and clears the
 * edges, movement and scroll, so each poll consumes what it reports; held buttons, keys, axes and
 * screen size persist.
 */
#include "platform/input/input.h"

#include "platform/core/engine.h"

namespace {
int KeyIndex(KeyCode key) {
  const int i = static_cast<int>(key);
  // Codes outside the table share slot 0 with code 0, so indexing stays in bounds.
  return i > 0 && i < InputFrame::kKeys ? i : 0;
}
bool ValidButton(int button) { return button >= 0 && button < InputFrame::kButtons; }
float Digital(bool positive, bool negative) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }
}  // namespace

void ScriptedInput::PointerDown(const Vector2& at, int button) {
  if (!ValidButton(button)) return;
  s_.pointer = at;
  // Only a change from up to down latches an edge, so repeated downs while held report one press.
  if (!s_.held[button]) s_.pressedSincePoll[button] = true;
  s_.held[button] = true;
}

void ScriptedInput::PointerMove(const Vector2& to) { s_.pointer = to; }

void ScriptedInput::PointerUp(int button) {
  if (!ValidButton(button)) return;
  if (s_.held[button]) s_.releasedSincePoll[button] = true;
  s_.held[button] = false;
}

void ScriptedInput::KeyDown(KeyCode key) {
  const int i = KeyIndex(key);
  if (!s_.keys[i]) s_.keyPressedSincePoll[i] = true;
  s_.keys[i] = true;
}

void ScriptedInput::KeyUp(KeyCode key) {
  const int i = KeyIndex(key);
  if (s_.keys[i]) s_.keyReleasedSincePoll[i] = true;
  s_.keys[i] = false;
}

bool ScriptedInput::keyHeld(KeyCode key) const { return s_.keys[KeyIndex(key)]; }

void ScriptedInput::SetAxis(const std::string& name, float value) { s_.axes[name] = value; }

void ScriptedInput::Poll(InputFrame& frame) {
  for (int b = 0; b < InputFrame::kButtons; ++b) {
    frame.down[b] = s_.pressedSincePoll[b];
    frame.up[b] = s_.releasedSincePoll[b];
    // A press and release between two polls would otherwise be lost: such a tap reads as down,
    // held and up in the same frame, and as not held in the next.
    frame.held[b] = s_.held[b] || s_.pressedSincePoll[b];
  }
  s_.pressedSincePoll.fill(false);
  s_.releasedSincePoll.fill(false);
  // Movement is measured from the last polled position: from x = 100 to 110 with 5 extra gives 15,
  // while the reported pointer stays at 110.
  frame.pointerDelta = s_.pointer - s_.polledPointer + s_.extraDelta;
  s_.extraDelta = Vector2(0.0f);
  frame.pointer = s_.pointer;
  s_.polledPointer = s_.pointer;
  frame.scrollDelta = s_.scroll;
  s_.scroll = Vector2(0.0f);
  for (int k = 0; k < InputFrame::kKeys; ++k) {
    frame.keyDown[k] = s_.keyPressedSincePoll[k];
    frame.keyUp[k] = s_.keyReleasedSincePoll[k];
    frame.keyHeld[k] = s_.keys[k] || s_.keyPressedSincePoll[k];
  }
  s_.keyPressedSincePoll.fill(false);
  s_.keyReleasedSincePoll.fill(false);
  frame.axes = s_.axes;
  frame.screenSize = s_.screen;
}

bool Input::GetMouseButton(int b) { return ValidButton(b) && Engine::current().input().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && Engine::current().input().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && Engine::current().input().up[b]; }
Vector2 Input::mousePosition() { return Engine::current().input().pointer; }
Vector2 Input::mouseScrollDelta() { return Engine::current().input().scrollDelta; }
Vector2 Input::screenSize() { return Engine::current().input().screenSize; }

float Input::GetAxis(const std::string& name) {
  const InputFrame& f = Engine::current().input();
  // An axis set by name wins over the pointer and keys, even at value 0, since entries are not
  // removed here.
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
