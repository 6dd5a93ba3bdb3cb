#pragma once
// The GL side of TileBatches: the frame's selection of merged tiles, streamed to the GL once
// per frame (backend only; needs the renderer's current context).
#include <vector>

#include "platform/render/gl_program.h"
#include "platform/render/tile_batches.h"

class TileMeshBuffer {
 public:
  TileMeshBuffer();
  ~TileMeshBuffer();
  TileMeshBuffer(const TileMeshBuffer&) = delete;
  TileMeshBuffer& operator=(const TileMeshBuffer&) = delete;

  void Upload(const TileSelection& selection);
  // Draws `count` of the selection's camera indices from the `first`.
  void Draw(uint32_t first, uint32_t count) const;
  // Draws the selection's shadow casters.
  void DrawCasters() const;

 private:
  struct Streamed {
    GLuint id = 0;
    size_t capacity = 0;  // bytes
  };
  template <typename T>
  static void Stream(GLenum target, Streamed& buffer, const std::vector<T>& data);

  GLuint vao_ = 0, casterVao_ = 0;
  Streamed vertices_, indices_, casters_, casterIndices_;
  GLsizei casterCount_ = 0;
};
