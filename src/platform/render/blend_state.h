#pragma once
// How a material's surface is blended, read the way the standard lit shader reads it: the
// "_SrcBlend" / "_DstBlend" factor codes (0 zero, 1 one, 2 dst colour, 3 src colour, 4 one minus
// dst colour, 5 src alpha, 6 one minus src colour, 7 dst alpha, 8 one minus dst alpha,
// 9 src alpha saturate, 10 one minus src alpha), "_ZWrite", the keywords "_ALPHATEST_ON" (cut
// out below half alpha) and "_ALPHAPREMULTIPLY_ON" (colour times alpha), and the render queue.
// A material that never set a factor draws opaque.
#include <compare>

class Material;

struct BlendState {
  int srcFactor = 1;
  int dstFactor = 0;
  bool zWrite = true;
  bool alphaTest = false;
  bool premultiply = false;
  int queue = 2000;

  // Whatever is behind shows through (the destination factor is not zero).
  bool blends() const { return dstFactor != 0; }
  // Drawn after the opaque queues, sorted far to near.
  bool sortedBackToFront() const { return queue > 2500; }

  friend auto operator<=>(const BlendState&, const BlendState&) = default;
};

BlendState BlendStateOf(const Material* material);

// Cut-off below which an alpha-tested surface is not drawn.
inline constexpr float kAlphaCutoff = 0.5f;

