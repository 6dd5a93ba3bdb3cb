#pragma once
// An offscreen framebuffer of a given size (screenshots without a window of that size).
// Needs a current GL context; this header carries no GL.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RenderTarget {
 public:
  // Nullptr with a message when the size is beyond what the GPU can hold.
  static std::unique_ptr<RenderTarget> Create(int width, int height, std::string& error);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Draws and reads go to this target until another framebuffer is bound.
  void Bind();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  RenderTarget() = default;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// Writes RGBA pixels whose rows run from the bottom up (as GL reads them) as a PNG, opaque.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
              std::string& error);
