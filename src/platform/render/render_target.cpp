#include "platform/render/render_target.h"

#include <cstring>

#include <stb_image_write.h>

#include "platform/render/gl_program.h"

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string& error) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &most);
  if (width <= 0 || height <= 0 || width > most || height > most) {
    error = "an offscreen image of " + std::to_string(width) + "x" + std::to_string(height) +
            " is beyond this GPU (at most " + std::to_string(most) + " a side)";
    return nullptr;
  }
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  glGenRenderbuffers(1, &t->color_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &t->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    error = "cannot make an offscreen image of " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  return t;
}

RenderTarget::~RenderTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
              std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
    error = "no image to write";
    return false;
  }
  std::vector<uint8_t> topDown(bottomUpRgba.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUpRgba[static_cast<size_t>(height - 1 - y) * row], row);
  }
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(row))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
