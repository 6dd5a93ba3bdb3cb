#include "floor/deneme.h"

#include "platform/render/material.h"

namespace {
// Blend factor codes of the engine's shader.
constexpr int kZero = 0;
constexpr int kOne = 1;
constexpr int kSrcAlpha = 5;
constexpr int kOneMinusSrcAlpha = 10;

struct BlendSetup {
  int srcBlend;
  int dstBlend;
  int zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool alphaPremultiply;
  int renderQueue;  // -1: the shader's own
};

void Apply(Material& m, const BlendSetup& s) {
  m.SetInt("_SrcBlend", s.srcBlend);
  m.SetInt("_DstBlend", s.dstBlend);
  m.SetInt("_ZWrite", s.zWrite);
  auto keyword = [&m](const char* name, bool on) {
    if (on) {
      m.EnableKeyword(name);
    } else {
      m.DisableKeyword(name);
    }
  };
  keyword("_ALPHATEST_ON", s.alphaTest);
  keyword("_ALPHABLEND_ON", s.alphaBlend);
  keyword("_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
  m.SetRenderQueue(s.renderQueue);
}
}  // namespace

void deneme::ChangeRenderMode(Material& standardShaderMaterial, BlendMode blendMode) {
  // A fading tile asks for the opaque set-up every frame: written once, it is kept while its
  // mark stands (nothing has changed a property, keyword or the queue since).
  const int mark = static_cast<int>(blendMode) + 1;
  if (standardShaderMaterial.setUpMark() == mark) return;
  switch (blendMode) {
    case BlendMode::Opaque:
      Apply(standardShaderMaterial, {kOne, kZero, 1, false, false, false, -1});
      break;
    case BlendMode::Cutout:
      Apply(standardShaderMaterial, {kOne, kZero, 1, true, false, false, 2450});
      break;
    case BlendMode::Fade:
      Apply(standardShaderMaterial, {kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, 3000});
      break;
    case BlendMode::Transparent:
      Apply(standardShaderMaterial, {kOne, kOneMinusSrcAlpha, 0, false, false, true, 3000});
      break;
    default:
      return;
  }
  standardShaderMaterial.MarkSetUp(mark);
}
