#include "platform/ui/label_occlusion.h"

#include <algorithm>
#include <optional>

#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/see_through.h"

namespace {
constexpr int kMostHits = 6;          // passed-through colliders the ray may meet
constexpr float kPastHit = 0.05f;     // the next ray starts this far beyond a hit, inside it
constexpr float kKeptIsSolid = 0.5f;  // a see-through surface that keeps more of itself hides
}  // namespace

bool LabelOcclusion::Hidden(const Vector3& label, const Camera& camera) const {
  const Vector3 eye = camera.transform().position();
  const float length = glm::length(eye - label);
  if (length < 1e-3f) return false;
  const Vector3 towards = (eye - label) / length;
  const std::optional<SeeThrough> see = SeeThrough::Of(camera);
  Vector3 from = label;
  for (int i = 0; i < kMostHits; ++i) {
    RaycastHit hit;
    const float left = length - glm::length(from - label);
    if (left <= 0.0f || !Physics::Raycast(from, towards, hit, left)) return false;
    const GameObject* object = hit.gameObject();
    const bool passes = object && std::any_of(passTags.begin(), passTags.end(),
                                              [object](const std::string& tag) { return object->CompareTag(tag); });
    const bool holed = see && see->Kept(hit.point) < kKeptIsSolid;
    if (object && !passes && !holed) return true;
    from = hit.point + towards * kPastHit;
  }
  return false;
}
