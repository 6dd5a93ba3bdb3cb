#pragma once
// The merged tiles' share of the shadow map, kept from the frame that drew it (backend only).
// While the light's frame and the tile casters stay the same, a frame's map starts as a copy of
// it and only the rest (characters, coins, tiles drawn on their own) is drawn over it: the depth
// test keeps the nearest depth whatever the order, so the map is the same as when drawn whole.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl_program.h"
#include "platform/render/tile_batches.h"

class TileShadowCache {
 public:
  explicit TileShadowCache(int size);
  ~TileShadowCache();
  TileShadowCache(const TileShadowCache&) = delete;
  TileShadowCache& operator=(const TileShadowCache&) = delete;

  // Copies the kept depth into the depth of framebuffer `into` when it was drawn with this light
  // from these casters; false (nothing copied) otherwise.
  bool Restore(const glm::mat4& lightViewProj, const TileSelection& tiles, GLuint into) const;
  // Keeps the depth of framebuffer `from`, the casters of `tiles` just drawn alone with this light.
  void Keep(const glm::mat4& lightViewProj, const TileSelection& tiles, GLuint from);

 private:
  void Copy(GLuint from, GLuint to, GLuint bound) const;

  int size_ = 0;
  GLuint texture_ = 0, framebuffer_ = 0;
  bool kept_ = false;
  glm::mat4 lightViewProj_{1.0f};
  std::vector<Vector3> casters_;
  std::vector<uint32_t> casterIndices_;
};
