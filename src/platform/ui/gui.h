#pragma once
// Immediate-mode overlay. Behaviours call GUI::Label from their OnGUI hook; Engine::DrawGUI
// runs those hooks, and the renderer then takes the frame's labels with GUI::TakeLabels and
// draws them on top of everything else.
//
// Overlay rectangles are in screen pixels with the origin at the TOP left and y growing
// downwards (the convention of immediate-mode overlays and of Dear ImGui), unlike the UIRect
// layout of ui.h, whose origin is bottom left.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

struct GUIStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // pixels on the screen; 0: the renderer's default size
  Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct GUILabel {
  ScreenRect rect;  // top-left origin, see above
  std::string text;
  GUIStyle style;
};

struct GUI {
  // Records a text label for this frame's overlay.
  static void Label(const ScreenRect& rect, std::string text, const GUIStyle& style);
  // The labels recorded since the last call, in drawing order; the list starts empty again.
  static std::vector<GUILabel> TakeLabels();
};

// The size of the screen (the window's drawable area, or the scripted size headless), pixels.
struct Screen {
  static int width();
  static int height();
};
