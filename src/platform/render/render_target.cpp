#include "platform/render/render_target.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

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

namespace {
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(size + 4))));
}
}  // namespace

// An opaque RGB image, each row filtered as the difference from its left neighbour, deflated at
// zlib's quickest level: a third of the work of a thorough encoder, and a smaller file here.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
              std::string& error) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (width <= 0 || height <= 0 || bottomUpRgba.size() != row * static_cast<size_t>(height)) {
    error = "no image to write";
    return false;
  }
  const size_t line = 1 + static_cast<size_t>(width) * 3;
  std::vector<uint8_t> filtered(line * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = &bottomUpRgba[static_cast<size_t>(height - 1 - y) * row];
    uint8_t* to = &filtered[static_cast<size_t>(y) * line];
    *to++ = 1;  // filter: Sub
    uint8_t left[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x, from += 4) {
      for (int c = 0; c < 3; ++c) {
        *to++ = static_cast<uint8_t>(from[c] - left[c]);
        left[c] = from[c];
      }
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK) {
    error = "cannot compress the image";
    return false;
  }
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  file.reserve(file.size() + packedSize + 64);
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, adaptive filters, no interlace
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", packed.data(), packedSize);
  PutChunk(file, "IEND", nullptr, 0);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
