#pragma once
// User-interface components. A UIRect places its object on the screen: anchors are fractions
// of the parent rectangle (0,0 bottom left .. 1,1 top right), the offsets are reference pixels,
// scaled to the screen by its shorter side (720 reference pixels on a 1280x720 screen). A
// rectangle may have a second placement for upright screens (taller than wide). Text, Image,
// Button and Scrollbar draw in that rectangle; content builds the panels, the renderer draws them
// with Dear ImGui.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

class Engine;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom left
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const ScreenRect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

// A placement inside the parent: anchors as fractions of it, offsets in reference pixels.
struct Anchors {
  Vector2 min, max;
  Vector2 offsetMin, offsetMax;
};

class UIRect final : public Component {
 public:
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 offsetMin{-50.0f};
  Vector2 offsetMax{50.0f};
  // The placement on an upright screen, when it differs from the one above.
  std::optional<Anchors> upright;
  // Moves the rectangle by this many reference pixels on any screen (a panel sliding in).
  Vector2 shift{0.0f};
  // On a root: roots of a higher order are drawn after (over) the others and take presses
  // first; equal orders keep scene order.
  int sortingOrder = 0;
  static constexpr int kOverlayOrder = 1000;  // above every panel of the game (an ad on screen)
  // This rectangle on a screen of `screen` pixels, nested inside its parents' rectangles.
  ScreenRect Resolve(const Vector2& screen) const;
  // Pixels per reference pixel on `screen`: its shorter side over 720, and never below
  // kMinScale, so text and touch targets stay large enough on a small phone.
  static float Scale(const Vector2& screen);
  static bool Upright(const Vector2& screen) { return screen.y > screen.x; }
  static constexpr float kReferenceSide = 720.0f;
  static constexpr float kMinScale = 0.75f;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class Text final : public Component {
 public:
  std::string text;
  float fontSize = 28.0f;  // at the reference resolution
  Color color{1.0f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // While set, the screen shows this in place of `text` (a figure counting towards its value).
  std::optional<std::string> shown;
};

class Image final : public Component {
 public:
  std::string sprite;  // a sprite name the renderer knows ("sound_on", "panel", ...) or empty
  Color color{1.0f};
};

// The tints of a button's image by state; the normal one is worn at rest.
struct ColorBlock {
  Color normalColor{1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
};

class Button final : public Component {
 public:
  bool interactable = true;
  // Takes the keyboard's and gamepad's focus when it appears (the screen's main action).
  bool defaultFocus = false;
  // A full-screen catcher of presses (an ad on screen): it never takes the focus itself, and no
  // button drawn under it can take it; Escape and P do not open the pause menu under it.
  bool blocksBelow = false;
  // Escape and the gamepad's east button press this button while it can be pressed (a close).
  bool cancel = false;
  ColorBlock colors;
  // A control laid over this one: while it is shown this button cannot be pressed.
  Handle<GameObject> coveredBy;
  std::vector<std::function<void()>> onClick;
  // Fires the bound operations when the button is active, interactable and not covered; true if
  // it fired.
  bool Press();
  // Whether the control laid over it is shown (it is then neither drawn nor pressed).
  bool Covered() const;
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
  std::string placeholder;  // shown greyed while the field is empty
  size_t characterLimit = 16;
};

// The rectangles of the visible UI on a screen of `screen` pixels that the labels of the 3-D
// view stay under: every active UIRect with an enabled image (not fully clear) or an enabled,
// non-empty text (without `texts`, images only). Full-screen holders without either cover
// nothing.
std::vector<ScreenRect> CoveredByUi(const Engine& engine, const Vector2& screen, bool texts = true);

// The scene's roots in the order the UI draws them: by sorting order, then scene order.
std::vector<GameObject*> UiRootsInDrawOrder(const Engine& engine);

// Presses the active button on the object named `name`; false when there is none to press.
bool PressButton(const std::string& name);

// A scrolling view: its own rectangle is the viewport, which clips what is drawn and pressed
// inside it; `content` (a child whose UIRect hangs from the viewport's top edge, `height`
// reference pixels tall) slides up as the scroll bar's value goes from 1 (top) to 0 (bottom).
class ScrollRect final : public Behaviour {
 public:
  void Update() override;
  // The content offset for the current bar value, reference pixels; 0 at the top.
  float Offset() const;

  Handle<GameObject> content;
  Handle<Scrollbar> verticalScrollbar;
  float height = 0.0f;  // the content's height
  float wheelStep = 0.25f;  // of a bar's length per notch of the mouse wheel

 private:
  float ViewportHeight() const;
};
