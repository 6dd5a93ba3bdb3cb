/*
 * Turns a material's blend properties, keywords and queue into a plain BlendState, with opaque
 * defaults for a null material.
 */
#include "platform/render/blend_state.h"

#include "platform/render/material.h"

namespace {
int FactorOr(const Material& m, const char* property, int fallback) {
  if (!m.HasInt(property)) return fallback;
  const int v = m.GetInt(property);
  return v >= 0 && v <= 10 ? v : fallback;  // an unknown code falls back to the opaque factor
}
}  // namespace

BlendState BlendStateOf(const Material* material) {
  BlendState s;
  if (!material) return s;
  s.srcFactor = FactorOr(*material, "_SrcBlend", 1);
  s.dstFactor = FactorOr(*material, "_DstBlend", 0);
  // Depth writing stays on when the property is unset; an explicit 0 turns it off.
  s.zWrite = !material->HasInt("_ZWrite") || material->GetInt("_ZWrite") != 0;
  s.alphaTest = material->IsKeywordEnabled("_ALPHATEST_ON");
  s.premultiply = material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
  s.queue = material->effectiveRenderQueue();
  return s;
}
