#pragma once
// The UI's font, loaded on the CPU only (no window, no GL), to measure text as the UI draws it:
// a headless check of a layout fits each label into its box the way the screen will.
#include <memory>
#include <string_view>

#include "platform/ui/text_fit.h"

class FontMeasure {
 public:
  // The game's UI font; nullptr when its file is missing.
  static std::unique_ptr<FontMeasure> Load();
  ~FontMeasure();
  FontMeasure(const FontMeasure&) = delete;
  FontMeasure& operator=(const FontMeasure&) = delete;

  float Width(std::string_view line, float size) const;
  MeasureLine measure() const {
    return [this](std::string_view line, float size) { return Width(line, size); };
  }

 private:
  FontMeasure() = default;
  struct Atlas;
  std::unique_ptr<Atlas> atlas_;
};

// Where the UI's font lives, and its size in the atlas (text is scaled from it).
inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr float kUiFontPixels = 48.0f;
