#pragma once
// The UI font's atlas, its glyphs rasterized on a thread of its own while the window and its GL
// driver load (work of several milliseconds that would otherwise wait for them, or they for it).
// The UI takes the atlas when it starts; ImGui then finds it built.
#include <memory>
#include <thread>

struct ImFontAtlas;

class UiFontAtlas {
 public:
  // Starts the build; without a thread to run it (the browser build starts none) Take builds it.
  static UiFontAtlas Start();
  UiFontAtlas(UiFontAtlas&&) noexcept;
  UiFontAtlas& operator=(UiFontAtlas&&) = delete;
  UiFontAtlas(const UiFontAtlas&) = delete;
  ~UiFontAtlas();

  // The built atlas (waits for the build), with the UI font or, without its file, ImGui's own
  // font (the warning is logged here, on the caller's thread).
  std::unique_ptr<ImFontAtlas> Take();

 private:
  UiFontAtlas();
  struct Build;
  std::unique_ptr<Build> build_;
  std::thread thread_;
};
