#pragma once
// GLSL 3.30 sources of the renderer's programs.
//
// Scene shapes are drawn by "vertex pulling": every shape's vertices sit in one buffer texture
// and each instanced draw runs as many vertices as its largest shape; an instance whose shape
// is smaller folds its extra triangles into a point outside the view. That lets one draw call
// take tiles, or all other shapes, of one blend set-up at once.
namespace shaders {
extern const char* const kInstancedVertex;  // lit scene shapes
extern const char* const kLitFragment;
extern const char* const kLavaVertex;
extern const char* const kLavaFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
}  // namespace shaders
