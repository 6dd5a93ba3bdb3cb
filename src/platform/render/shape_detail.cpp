/*
 * Estimates an instance's size on the screen and swaps in a lighter shape where the view allows
 * it.
 */
#include "platform/render/shape_detail.h"

float PixelRadius(const CameraView& camera, const glm::vec4& bound) {
  const float depth = glm::dot(Vector3(bound) - camera.position(), camera.forward());
  if (depth <= bound.w) return 1.0e9f;
  // Radius 0.5 at depth 50, with a projection scale of 2 and height 600, gives 6, below
  // kCoarsePixels.
  return bound.w * camera.projection()[1][1] * camera.screen().y * 0.5f / depth;
}

Shape SeenShape(const CameraView& camera, const glm::mat4& model, Shape own, const glm::vec4& bound) {
  if (own == Shape::Hex) {
    // The bottom face's outward normal runs against the tile's up axis.
    const Vector3 up(model[1]);
    const Vector3 bottom = Vector3(model[3]) - up * kHexHalfHeight;
    // Only the sign matters, so `up` can keep the model's scale.
    return glm::dot(camera.position() - bottom, up) >= 0.0f ? Shape::HexNoBottom : own;
  }
  return PixelRadius(camera, bound) < kCoarsePixels ? CoarseOf(own) : own;
}
