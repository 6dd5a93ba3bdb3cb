/*
 * Loads the UI font into an ImGui atlas of its own and measures single unwrapped lines with it.
 */
#include "platform/ui/font_measure.h"

#include <cfloat>

#include <imgui.h>

struct FontMeasure::Atlas {
  ImFontAtlas atlas;
  ImFont* font = nullptr;
};

std::unique_ptr<FontMeasure> FontMeasure::Load() {
  std::unique_ptr<FontMeasure> measure(new FontMeasure());
  measure->atlas_ = std::make_unique<Atlas>();
  measure->atlas_->font = measure->atlas_->atlas.AddFontFromFileTTF(kUiFontPath, kUiFontPixels);
  if (!measure->atlas_->font || !measure->atlas_->atlas.Build()) return nullptr;
  return measure;
}

// Defined here because unique_ptr can delete Atlas only where the type is complete.
FontMeasure::~FontMeasure() = default;

float FontMeasure::Width(std::string_view line, float size) const {
  return atlas_->font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
}
