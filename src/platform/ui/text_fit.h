#pragma once
// How a label's text sits in its box: broken into lines at spaces (when it may wrap) and at line
// feeds, and made smaller until every line is as wide as the box at most and the lines are as
// tall as the box at most. So no text ever runs out of its rectangle, whatever the screen's
// shape: a long title on a narrow phone is drawn smaller instead of cut off or over its
// neighbours. Backend-free: the font comes in as a measure of one line's width.
#include <functional>
#include <string_view>
#include <vector>

// The width in pixels of `line` at a letter size of `size` pixels.
using MeasureLine = std::function<float(std::string_view line, float size)>;

struct FittedText {
  float size = 0.0f;                    // the letter size it is drawn at, pixels
  std::vector<std::string_view> lines;  // views into the text given
};

inline constexpr float kLineSpacing = 1.1f;  // a line's height against its letter size

// `text` at `size` pixels fitted into a box of `width` x `height` pixels; at most `size`, and
// never below `smallest` (where it may then overflow).
FittedText FitText(std::string_view text, float size, float width, float height, bool wrap,
                   const MeasureLine& measure, float smallest = 4.0f);
