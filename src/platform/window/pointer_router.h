#pragma once
// Where a press of the pointer goes. On the UI first: a Button fires when the pointer goes
// down and comes up again on it (pressing, sliding off and letting go fires nothing), a
// Scrollbar follows the pointer while it is held, an InputField takes the typed text until
// Return, Escape or a press elsewhere. A press that meets no UI control goes into the scene:
// the camera's ray through the pointer finds the collider whose object hears OnMouseDown.
// The topmost control wins: the one drawn last (later in scene order).
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class PointerRouter {
 public:
  void PointerDown(Engine& engine, const Vector2& at, const Vector2& screen);
  void PointerMove(const Vector2& at, const Vector2& screen);
  void PointerUp(const Vector2& at, const Vector2& screen);
  // Text typed on the keyboard (UTF-8), and the editing keys, for the focused field.
  void Type(const std::string& text);
  void Key(KeyCode key);

  InputField* focusedField() const { return field_.get(); }

 private:
  Handle<Button> pressed_;
  Handle<Scrollbar> dragging_;
  Handle<InputField> field_;
};

// Code points in a UTF-8 text (a stray byte counts as one).
size_t Utf8Length(const std::string& text);
