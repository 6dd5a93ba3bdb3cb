#pragma once
// Switches a material of the standard lit shader between its four blending set-ups by writing
// the shader's blend factors, depth writing, alpha keywords and the render queue.
#include <cstdint>

class Material;

class deneme {
 public:
  enum class BlendMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

  // Changes `standardShaderMaterial` in place; a value outside the four modes changes nothing.
  // The caller assigns the material to a renderer itself if it needs to.
  static void ChangeRenderMode(Material& standardShaderMaterial, BlendMode blendMode);
};
