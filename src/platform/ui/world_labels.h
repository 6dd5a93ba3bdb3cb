#pragma once
// Where the labels of the 3-D view go this frame: name labels (Text on objects without a
// UIRect) sized to the characters, fading with distance and left out wherever a panel, a
// button or a line of the UI would cover them, where a nearer label already stands or where
// their character stands behind tiles (label_occlusion.h), and
// markers (the arrow over the player's animal) with their tips just over their object. Laid out
// without a font: the caller says how wide a text runs. The window draws the result; `crumble
// run` reports it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

class Engine;
class GameObject;
class WorldMarker;

struct PlacedLabel {
  const GameObject* object;
  const Text* text;
  ScreenRect box;  // pixels, origin bottom left
  Color color;     // faded with distance
  float size;      // letter height, pixels
};

struct PlacedMarker {
  Vector2 tip, left, right;  // pixels, origin bottom left: a triangle pointing down at its object
  Color color;
  float edge;  // outline width, pixels
};

struct WorldLabels {
  std::vector<PlacedLabel> labels;  // nearest first
  std::vector<PlacedMarker> markers;
};

// The width in pixels of `text` at letter height `size`.
using TextWidth = std::function<float(const std::string& text, float size)>;

WorldLabels LayOutWorldLabels(const Engine& engine, const Vector2& screen, const TextWidth& width);

// A UI text the UI draws: its object and every parent active, its UIRect and Text enabled, and
// some text to show.
bool UiTextShown(const GameObject& object);

// The names of the labels drawn on a screen of `screen` pixels: UI texts in drawing order, then
// the labels of the 3-D view.
std::vector<std::string> DrawnLabels(const Engine& engine, const Vector2& screen, const TextWidth& width);
// A stand-in for the font's widths where there is none (headless): DejaVu Sans Bold's mean.
float ApproximateTextWidth(const std::string& text, float size);
