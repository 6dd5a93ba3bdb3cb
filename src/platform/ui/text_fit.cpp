/*
 * Breaks a text into lines and shrinks its letters step by step until the lines fit the box. Each
 * smaller size breaks the text afresh, since more words may then fit on a line. The lines are
 * views into the caller's text, which must outlive the result.
 */
#include "platform/ui/text_fit.h"

#include <algorithm>

namespace {
constexpr float kShrinkStep = 0.92f;

// Greedy breaking at spaces: each line takes words while they fit `width` (a word wider than
// the box takes a line of its own).
std::vector<std::string_view> BreakLines(std::string_view text, float size, float width, bool wrap,
                                         const MeasureLine& measure) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // With `<=`, an empty text, or one ending in a line feed, still yields a last empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    start = end + 1;
    if (!wrap || paragraph.empty()) {
      lines.push_back(paragraph);
      continue;
    }
    while (!paragraph.empty()) {
      size_t cut = paragraph.size();
      if (measure(paragraph, size) > width) {
        size_t fitted = paragraph.find(' ');  // at least the first word
        for (size_t space = fitted; space != std::string_view::npos; space = paragraph.find(' ', space + 1)) {
          if (measure(paragraph.substr(0, space), size) > width) break;
          fitted = space;
        }
        // A cut of 0 would never shorten the paragraph and the loop would not end.
        if (fitted != std::string_view::npos && fitted > 0) cut = fitted;
      }
      lines.push_back(paragraph.substr(0, cut));
      paragraph.remove_prefix(cut);
      while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
    }
  }
  return lines;
}

bool Fits(const std::vector<std::string_view>& lines, float size, float width, float height,
          const MeasureLine& measure) {
  // Half a pixel of slack absorbs rounding: three lines at size 20 need 3 * 20 * 1.1 = 66 pixels,
  // so a height of 65.6 passes and 65 does not.
  if (static_cast<float>(lines.size()) * size * kLineSpacing > height + 0.5f) return false;
  return std::all_of(lines.begin(), lines.end(),
                     [&](std::string_view line) { return measure(line, size) <= width + 0.5f; });
}
}  // namespace

FittedText FitText(std::string_view text, float size, float width, float height, bool wrap,
                   const MeasureLine& measure, float smallest) {
  FittedText fitted{size, BreakLines(text, size, width, wrap, measure)};
  while (fitted.size > smallest && !Fits(fitted.lines, fitted.size, width, height, measure)) {
    // From 28 the sizes run 25.76, then about 23.7. The max lands the last step exactly on
    // `smallest`, which ends the loop even if the text still overflows.
    fitted.size = std::max(smallest, fitted.size * kShrinkStep);
    fitted.lines = BreakLines(text, fitted.size, width, wrap, measure);
  }
  return fitted;
}
