#pragma once
// A panel the window draws over the game on its own (the pause menu): a title and rows of text
// in screen rectangles, one of them focused. Laid out by its owner, drawn by the UI backend.
#include <string>
#include <vector>

#include "platform/ui/ui.h"

struct PanelRow {
  std::string text;
  ScreenRect rect;  // pixels, origin bottom left
  bool focused = false;
  // A row with a value between two arrows ("<" lowers, ">" raises): the text is its name, at
  // the left, and the arrows are boxes inside the row (empty when the row has none).
  std::string value;
  ScreenRect lower, raise;
};

struct PanelView {
  std::string title;
  ScreenRect rect;
  ScreenRect titleRect;
  std::vector<PanelRow> rows;
  float scale = 1.0f;   // its sizes against the 720-pixel reference height (text follows it)
  bool dimmed = false;  // shown but not taking input (the window is in the background)
};
