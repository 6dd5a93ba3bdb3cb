#pragma once
// GLSL 3.30 sources of the renderer's programs.
//
// Scene shapes are drawn by "vertex pulling": every shape's vertices sit in one buffer texture
// and each instanced draw runs as many vertices as its largest shape; an instance whose shape
// is smaller folds its extra triangles into a point outside the view. That lets one draw call
// take tiles, or all other shapes, of one blend set-up at once.
#include <string>

namespace shaders {
// Lit scene shapes; with `outline`, grown along their normals for the focus's outline.
std::string InstancedVertex(bool outline = false);

// What a lit draw needs beyond plain colour; the lit fragment program is built once per set.
enum LitFeature : unsigned {
  kTextured = 1,  // some instance has a texture layer (faces cut out where it is clear)
  kShiny = 2,     // some instance has the metallic highlight
  kCutout = 4,    // the blend set-up tests alpha
  kSeeThrough = 8,  // some instance is drawn with holes between the camera and its focus
  kLitFeatureSets = 16,
};
std::string LitFragment(unsigned features);
extern const char* const kOutlineFragment;  // a flat colour
extern const char* const kTileVertex;        // merged tiles, drawn with LitFragment
extern const char* const kTileShadowVertex;  // merged tiles into the shadow map
extern const char* const kLavaVertex;         // waves the lava's surface up or down by at most:
inline constexpr float kLavaWaveReach = 0.22f;  // 0.12 + 0.1, the two waves' heights in kLavaVertex
extern const char* const kLavaFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
}  // namespace shaders
