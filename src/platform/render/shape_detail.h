#pragma once
// How much of a shape a view needs: the camera draws lighter stand-ins where the difference
// cannot show, which saves the vertex work the software rasterizer does on one thread.
#include "platform/render/camera_view.h"
#include "platform/render/shape_mesh.h"

// Below this radius on the screen, in pixels, a round shape's facets do not show.
inline constexpr float kCoarsePixels = 10.0f;

// Radius on the screen, in pixels, of a bounding sphere (centre xyz, radius w); huge when it
// reaches the camera's plane.
float PixelRadius(const CameraView& camera, const glm::vec4& bound);

// The shape to draw for an instance of `own` shape placed by `model` that `camera` sees within
// `bound`: a tile without its bottom face when that faces away from the camera, else the
// coarse stand-in (CoarseOf) when the instance is a few pixels wide, else `own`.
Shape SeenShape(const CameraView& camera, const glm::mat4& model, Shape own, const glm::vec4& bound);
