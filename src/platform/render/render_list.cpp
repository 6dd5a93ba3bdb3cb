/*
 * Turns the scene's active renderers into one frame's batches, camera, light and focus list.
 * CollectRenderList makes a Collector for a single call: Collect must run first, as it gathers the
 * instances and picks the camera and light, and Finish then sorts the batches and moves them out.
 * AddRenderer builds instances and InstancesFor picks the vector they go to, which focusOut_
 * redirects while the focus is gathered a second time. The TextureSlots belong to the caller, so
 * layers keep their numbers between frames if the same one is passed.
 */
#include "platform/render/render_list.h"

#include <algorithm>
#include <tuple>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/animal_model.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_clip.h"

// Layers are numbered from 1 in order of first use: with two names known, a new one gets 2 + 1 =
// 3, and asking for it again returns 3 without growing names_. No layer is freed or renumbered. An
// empty name takes no slot and maps to 0.
int TextureSlots::LayerOf(const std::string& name) {
  if (name.empty()) return 0;
  auto [it, added] = layers_.try_emplace(name, static_cast<int>(names_.size()) + 1);
  if (added) names_.push_back(name);
  return it->second;
}

size_t RenderList::instanceCount() const {
  size_t n = 0;
  for (const Batch& b : batches) n += b.instances.size();
  return n;
}

namespace {
Shape ShapeOf(MeshKind mesh) {
  switch (mesh) {
    case MeshKind::HexTile: return Shape::Hex;
    case MeshKind::Box: return Shape::Box;
    case MeshKind::Sphere: return Shape::Sphere;
    case MeshKind::Capsule: return Shape::Capsule;
    case MeshKind::Cylinder: return Shape::Cylinder;
    case MeshKind::Coin: return Shape::Coin;
    case MeshKind::LavaPlane: return Shape::LavaGrid;
    case MeshKind::Cone: return Shape::Cone;
    case MeshKind::AnimalBody: return Shape::Sphere;
    case MeshKind::AnimalFace: return Shape::FacePatch;
  }
  return Shape::Box;
}

// Walks from the object up through its parents and stops at the first Animator, whether or not it
// is enabled; null when there is none.
const Animator* AnimatorAbove(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const auto* a = o->GetComponent<Animator>()) return a;
  }
  return nullptr;
}

// Where the window draws it: between the engine's last two frames.
glm::mat4 WorldMatrix(const Transform& t) {
  const WorldPose pose = t.DrawnPose();
  return PoseMatrix(pose.position, pose.rotation, pose.scale);
}

class Collector {
 public:
  Collector(const Engine& engine, const Vector2& screen, TextureSlots& textures)
      : screen_(screen), textures_(textures), clock_(engine.time()) {}

  void Collect(const Engine& engine) {
    // Settled before any renderer is added, because ClipOf returns -1 at once while clipped_ is
    // false.
    for (const ScreenClip* c : engine.Components<ScreenClip>()) clipped_ = clipped_ || c->isActiveAndEnabled();
    for (const MeshRenderer* r : engine.Components<MeshRenderer>()) {
      if (r->isActiveAndEnabled()) AddRenderer(*r->gameObject(), *r);
    }
    for (const Camera* c : engine.Components<Camera>()) {
      // The highest depth wins; the strict comparison keeps the first camera found on a tie.
      if (c->isActiveAndEnabled() && (!camera_ || c->depth > camera_->depth)) camera_ = c;
    }
    for (const Light* l : engine.Components<Light>()) {
      if (!l->isActiveAndEnabled()) continue;
      light_ = l;
      break;
    }
  }

  // Moves the batches out, so it can serve only once per Collector. Without a camera the list
  // keeps its default background and has no focus, and instances stay in the order they were
  // collected.
  RenderList Finish() {
    RenderList list;
    if (camera_) {
      list.camera = CameraView::DrawnOf(*camera_, screen_);
      list.background = camera_->background;
      list.flatBackground = camera_->flatBackground;
      list.seeThrough = SeeThrough::Of(*camera_);
      if (list.seeThrough) CollectFocus(*camera_->focus.get(), list.focus);
    }
    if (light_) {
      const Vector3 d = light_->transform().forward();
      // A forward vector shorter than 0.0001 gives no usable direction, and normalising zero would
      // yield NaN, so the default direction stays.
      if (glm::dot(d, d) > 1e-8f) list.light.direction = glm::normalize(d);
      list.light.color = light_->color;
      list.light.intensity = light_->intensity;
      list.light.shadows = light_->shadows;
    }
    for (auto& [key, batch] : batches_) {
      if (list.camera) SortByDistance(batch, list.camera->position(), batch.blend.sortedBackToFront());
      list.batches.push_back(std::move(batch));
    }
    return list;
  }

 private:
  // Drawing order: queue first, then unblended before blended, then kind; then the clip
  // rectangle (-1 none, else its place in clips_).
  using Key = std::tuple<int, bool, BlendState, BatchKind, int>;

  // The focus's own renderers once more, into `out`.
  void CollectFocus(const GameObject& focus, std::vector<Instance>& out) {
    // While this is set, AddRenderer runs unchanged but batches_ gains nothing. It must be null
    // again afterwards, as `out` belongs to the caller.
    focusOut_ = &out;
    for (const MeshRenderer* r : focus.GetComponentsInChildren<MeshRenderer>()) {
      if (r->enabled()) AddRenderer(*r->gameObject(), *r);
    }
    focusOut_ = nullptr;
  }

  // Where a renderer's instances go: their batch, or the focus's list while that is collected.
  std::vector<Instance>& InstancesFor(BatchKind kind, const BlendState& blend, int clip) {
    if (focusOut_) return *focusOut_;
    // The map's order is the drawing order, so Finish need not sort the batches themselves.
    // References into a std::map survive later insertions, so the returned vector stays valid
    // while other batches are added.
    auto [it, added] = batches_.try_emplace(Key{blend.queue, blend.blends(), blend, kind, clip});
    if (added) {
      it->second.kind = kind;
      it->second.blend = blend;
      if (clip >= 0) it->second.clip = clips_[static_cast<size_t>(clip)];
    }
    return it->second.instances;
  }

  // The place in clips_ of the rectangle of the nearest enabled ScreenClip at or above `object`,
  // or -1.
  int ClipOf(const GameObject& object) {
    if (!clipped_) return -1;
    for (const GameObject* o = &object; o; o = o->parent()) {
      const auto* c = o->GetComponent<ScreenClip>();
      if (!c || !c->enabled()) continue;
      // Rectangles are matched by value, so two ScreenClips with equal ones share an index and can
      // share a batch.
      const auto found = std::find(clips_.begin(), clips_.end(), c->rect);
      if (found != clips_.end()) return static_cast<int>(found - clips_.begin());
      clips_.push_back(c->rect);
      return static_cast<int>(clips_.size()) - 1;
    }
    return -1;
  }

  void AddRenderer(const GameObject& object, const MeshRenderer& r) {
    const Material* material = r.sharedMaterial().get();
    const BlendState blend = BlendStateOf(material);
    const Color color = material ? material->color() : Color(1.0f);
    const float layer = material ? static_cast<float>(textures_.LayerOf(material->texture())) : 0.0f;
    const glm::mat4 world = WorldMatrix(object.transform());
    const MeshKind mesh = r.mesh();
    const int clip = ClipOf(object);
    if (mesh == MeshKind::AnimalBody || mesh == MeshKind::AnimalFace) {
      const AnimalMotion motion = AnimalMotion::Of(AnimatorAbove(object), clock_);
      std::vector<Instance>& instances = InstancesFor(BatchKind::Props, blend, clip);
      if (mesh == MeshKind::AnimalFace) {
        instances.push_back({world * PoseAnimalFace(r.animal(), motion), color,
                                   static_cast<float>(Shape::FacePatch), layer, kFlagDecal});
        return;
      }
      for (const AnimalPart& part : PoseAnimalBody(r.animal(), motion)) {
        // Only skin parts take the material's texture; the others use layer 0, plain white, so no
        // pattern covers their paint.
        const bool skin = part.paint == AnimalPaint::Skin;
        instances.push_back({world * part.local, AnimalPaintColor(part.paint, r.animal(), color),
                                   static_cast<float>(part.shape), skin ? layer : 0.0f, 0.0f});
      }
      return;
    }
    const BatchKind kind = mesh == MeshKind::HexTile     ? BatchKind::Tiles
                           : mesh == MeshKind::LavaPlane ? BatchKind::Lava
                                                         : BatchKind::Props;
    // The flags are distinct powers of two, so they add up without clashing: a see-through coin
    // gets 2 + 4 = 6.
    const float flags = (mesh == MeshKind::Coin ? kFlagShiny : 0.0f) + (r.seeThrough ? kFlagSeeThrough : 0.0f);
    InstancesFor(kind, blend, clip).push_back({world, color, static_cast<float>(ShapeOf(mesh)), layer, flags, object.id().slot});
  }

  // Blended surfaces far to near so each shows what is behind it; opaque ones near to far so
  // the depth test spares the pixels they hide.
  static void SortByDistance(Batch& batch, const Vector3& eye, bool farFirst) {
    // Squared distance gives the same order without a root. model[3] is the translation column, so
    // an instance is placed by its origin, not its nearest surface.
    auto distance = [&eye](const Instance& i) {
      const Vector3 d = Vector3(i.model[3]) - eye;
      return glm::dot(d, d);
    };
    // Stable, so instances at equal distances keep the order they were collected in.
    std::stable_sort(batch.instances.begin(), batch.instances.end(), [&](const Instance& a, const Instance& b) {
      return farFirst ? distance(a) > distance(b) : distance(a) < distance(b);
    });
  }

  Vector2 screen_;
  TextureSlots& textures_;
  double clock_;
  const Camera* camera_ = nullptr;
  const Light* light_ = nullptr;
  bool clipped_ = false;  // some ScreenClip is on: renderers look for one above them
  std::vector<glm::vec4> clips_;
  std::map<Key, Batch> batches_;
  std::vector<Instance>* focusOut_ = nullptr;  // set while the focus is collected again
};
}  // namespace

RenderList CollectRenderList(const Engine& engine, const Vector2& screen, TextureSlots& textures) {
  Collector collector(engine, screen, textures);
  collector.Collect(engine);
  return collector.Finish();
}
