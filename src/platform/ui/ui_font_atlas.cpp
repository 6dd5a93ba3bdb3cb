/*
 * Builds the font atlas on a worker thread, or inside Take when no thread did. The owner reads the
 * Build only after joining, so it needs no lock. Take gives the atlas away and drops the Build, so
 * a second call returns null.
 */
#include "platform/ui/ui_font_atlas.h"

#include <system_error>

#include <imgui.h>

#include "platform/core/log.h"
#include "platform/ui/font_measure.h"

struct UiFontAtlas::Build {
  std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
  bool fellBack = false;
  bool done = false;

  void Run() {
    if (!atlas->AddFontFromFileTTF(kUiFontPath, kUiFontPixels)) {
      fellBack = true;
      atlas->AddFontDefault();
    }
    atlas->Build();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);  // what the GL backend uploads, made here too
    done = true;
  }
};

UiFontAtlas::UiFontAtlas() : build_(std::make_unique<Build>()) {}
UiFontAtlas::UiFontAtlas(UiFontAtlas&&) noexcept = default;

UiFontAtlas UiFontAtlas::Start() {
  UiFontAtlas fonts;
#ifndef __EMSCRIPTEN__
  try {
    // The thread gets the Build's own address, which stays the same when the UiFontAtlas is moved.
    fonts.thread_ = std::thread([build = fonts.build_.get()] { build->Run(); });
  } catch (const std::system_error&) {
    // no thread: Take builds it
  }
#endif
  return fonts;
}

UiFontAtlas::~UiFontAtlas() {
  // Needed when Take was not called: destroying a joinable std::thread terminates the program.
  if (thread_.joinable()) thread_.join();
}

std::unique_ptr<ImFontAtlas> UiFontAtlas::Take() {
  if (thread_.joinable()) thread_.join();
  if (!build_) return nullptr;
  if (!build_->done) build_->Run();
  if (build_->fellBack) Log::Write(LogLevel::Warning, Str("font ", kUiFontPath, " not found; using the built-in font"));
  std::unique_ptr<ImFontAtlas> atlas = std::move(build_->atlas);
  build_.reset();
  return atlas;
}
