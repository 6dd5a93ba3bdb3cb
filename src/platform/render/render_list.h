#pragma once
// What one frame draws, gathered from the scene without touching the GPU: the main camera, the
// light, and the instances grouped into batches. A batch is one draw call: every instance of a
// kind (tiles, other shapes, lava) that shares a blend set-up and a queue, whatever their
// number. Batches come in drawing order: by queue, opaque before blended; blended batches hold
// their instances far to near, the others near to far. Instances under a ScreenClip go in
// batches of their own, one for each rectangle.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/blend_state.h"
#include "platform/render/camera_view.h"
#include "platform/render/see_through.h"
#include "platform/render/shape_mesh.h"

class Engine;

enum class BatchKind { Tiles, Props, Lava };

// Per-instance flags.
inline constexpr float kFlagDecal = 1.0f;  // drawn only where its texture is opaque (faces)
inline constexpr float kFlagShiny = 2.0f;  // metallic highlight (coins)
inline constexpr float kFlagSeeThrough = 4.0f;  // drawn with holes between the camera and its focus

struct Instance {
  glm::mat4 model;
  Color color;
  float shape;  // Shape as a number
  float layer;  // texture layer, 0 plain white
  float flags;
  uint32_t id = 0;  // the drawn object's slot, for the renderer's caches; the shaders ignore it
};
static_assert(sizeof(Instance) == 24 * sizeof(float), "instances are uploaded as they are");

struct Batch {
  BatchKind kind;
  BlendState blend;
  std::vector<Instance> instances;
  std::optional<glm::vec4> clip;  // drawn only inside this screen rectangle (x, y, width, height)
};

// Texture names to layers of the renderer's texture array; layer 0 is plain white.
class TextureSlots {
 public:
  int LayerOf(const std::string& name);
  const std::vector<std::string>& names() const { return names_; }  // names_[i] is layer i + 1

 private:
  std::map<std::string, int> layers_;
  std::vector<std::string> names_;
};

struct SceneLight {
  Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels (unit)
  Color color{1.0f};
  float intensity = 1.0f;
  bool shadows = false;
};

struct RenderList {
  std::optional<CameraView> camera;  // none: no active camera, only the background is drawn
  Color background{0.45f, 0.7f, 0.95f, 1.0f};
  std::optional<Color> flatBackground;  // drawn instead of the sky (Camera::flatBackground)
  SceneLight light;
  std::vector<Batch> batches;
  // The camera's focus: its space to see through, and its instances again (they are in the
  // batches too), for the pass that counts its pixels and for its outline.
  std::optional<SeeThrough> seeThrough;
  std::vector<Instance> focus;
  size_t instanceCount() const;
};

// Gathers the active renderers of `engine`'s scene as seen on a screen of `screen` pixels.
RenderList CollectRenderList(const Engine& engine, const Vector2& screen, TextureSlots& textures);
