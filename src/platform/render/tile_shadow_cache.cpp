/*
 * Holds a depth-only framebuffer together with the light matrix and caster geometry its depth was
 * drawn from. Restore copies that depth out when the current ones match exactly; after a false
 * result the casters are drawn and Keep stores the outcome, before anything else is drawn into the
 * map.
 */
#include "platform/render/tile_shadow_cache.h"

TileShadowCache::TileShadowCache(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Binding GL_FRAMEBUFFER below replaces the caller's draw framebuffer, so it is noted here and
  // put back at the end.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

TileShadowCache::~TileShadowCache() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

bool TileShadowCache::Restore(const glm::mat4& lightViewProj, const TileSelection& tiles, GLuint into) const {
  // Nothing matches before the first Keep; the vectors, the costliest to compare, come last.
  if (!kept_ || lightViewProj != lightViewProj_ || tiles.casters != casters_ || tiles.casterIndices != casterIndices_) {
    return false;
  }
  Copy(framebuffer_, into, into);
  return true;
}

void TileShadowCache::Keep(const glm::mat4& lightViewProj, const TileSelection& tiles, GLuint from) {
  Copy(from, framebuffer_, from);
  kept_ = true;
  lightViewProj_ = lightViewProj;
  casters_ = tiles.casters;
  casterIndices_ = tiles.casterIndices;
}

// The whole depth, texel for texel; then `bound` (the shadow map, drawn on after) is bound.
void TileShadowCache::Copy(GLuint from, GLuint to, GLuint bound) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // A depth blit requires GL_NEAREST and the same depth format on both sides.
  glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, bound);
}
