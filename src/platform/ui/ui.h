#pragma once
// User-interface components. A UIRect places its object on the screen: anchors are fractions
// of the parent rectangle (0,0 bottom left .. 1,1 top right), the offsets are pixels at a
// 1280x720 reference resolution, scaled to the screen. Text, Image, Button and Scrollbar draw in
// that rectangle; content builds the panels, the renderer draws them with Dear ImGui.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom left
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class UIRect final : public Component {
 public:
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 offsetMin{-50.0f};
  Vector2 offsetMax{50.0f};
  // This rectangle on a screen of `screen` pixels, nested inside its parents' rectangles.
  ScreenRect Resolve(const Vector2& screen) const;
  static constexpr float kReferenceHeight = 720.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class Text final : public Component {
 public:
  std::string text;
  float fontSize = 28.0f;  // at the reference resolution
  Color color{1.0f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

class Image final : public Component {
 public:
  std::string sprite;  // a sprite name the renderer knows ("sound_on", "panel", ...) or empty
  Color color{1.0f};
};

class Button final : public Component {
 public:
  bool interactable = true;
  // Takes the keyboard's and gamepad's focus when it appears (the screen's main action).
  bool defaultFocus = false;
  std::vector<std::function<void()>> onClick;
  // Fires the bound operations when the button is active and interactable; true if it fired.
  bool Press();
};

class Scrollbar final : public Component {
 public:
  float value = 0.0f;  // 0..1
  float size = 0.2f;
  std::vector<std::function<void(float)>> onValueChanged;
  void SetValue(float v);
};

// An editable text field (the name field): `text` holds what the user typed.
class InputField final : public Component {
 public:
  std::string text;
  size_t characterLimit = 16;
};

// Presses the active button on the object named `name`; false when there is none to press.
bool PressButton(const std::string& name);
