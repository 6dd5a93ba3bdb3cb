#pragma once
// Draws the scene's user interface with Dear ImGui: every active UIRect object's Image, Text,
// Button, Scrollbar and InputField in scene order (parents under their children), the world
// labels (Text on objects without a UIRect, at the object's place on the screen), the overlay
// labels behaviours recorded with GUI::Label, the focus ring, a hint line, the window's own panel
// (the pause menu) and an optional statistics line. This header
// carries no ImGui or SDL.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui_font_atlas.h"

class Button;
class Engine;
class InputField;
struct PanelView;

struct UiFrame {
  Vector2 screen;                        // framebuffer size, pixels
  const InputField* focused = nullptr;   // the field that takes the typed text (shows a caret)
  std::string statsLine;                 // drawn at the bottom left when not empty
  const Button* focusedButton = nullptr;  // ringed: what a key or gamepad button presses
  std::string hint;                      // a line at the bottom centre when not empty
  const PanelView* panel = nullptr;      // drawn over everything, the rest dimmed
};

class ImGuiUi {
 public:
  // Sets up Dear ImGui on `sdlWindow` with its GL context current, drawing with `fonts` (started
  // before the window opened); nullptr with a message when the GL side of the library cannot start.
  static std::unique_ptr<ImGuiUi> Create(void* sdlWindow, void* glContext, UiFontAtlas fonts, std::string& error);
  ~ImGuiUi();
  ImGuiUi(const ImGuiUi&) = delete;
  ImGuiUi& operator=(const ImGuiUi&) = delete;

  // Draws one frame of UI over what is in the current framebuffer.
  void Draw(const Engine& engine, const UiFrame& frame);
  int drawCalls() const { return drawCalls_; }
  // The width in pixels of `text` at letter height `size` in the UI's font (after a Draw).
  float TextWidth(const std::string& text, float size) const;

 private:
  ImGuiUi() = default;
  std::unique_ptr<ImFontAtlas> fonts_;
  bool platformStarted_ = false;
  bool rendererStarted_ = false;
  int drawCalls_ = 0;
};
