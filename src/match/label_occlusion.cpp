/*
 * Switches a name label on or off each frame by walking a ray from it to the main camera. Hits
 * that do not count as cover are stepped over, and the first solid one hides the label.
 */
#include "match/label_occlusion.h"

#include "platform/physics/physics.h"
#include "platform/render/see_through.h"
#include "platform/ui/ui.h"

namespace {
constexpr int kMostHits = 6;          // characters and see-through tiles the ray may pass
constexpr float kPastHit = 0.05f;     // the next ray starts this far beyond a hit, inside it
constexpr float kKeptIsSolid = 0.5f;  // a see-through surface that keeps more of itself hides

bool PassesThrough(const GameObject& object) { return object.CompareTag("Player") || object.CompareTag("Bot"); }
}  // namespace

bool LabelOcclusion::Hidden(const Vector3& label, const Camera& camera) {
  const Vector3 eye = camera.transform().position();
  const float length = glm::length(eye - label);
  // A label at the camera itself gives no direction to divide out, so it counts as visible.
  if (length < 1e-3f) return false;
  const Vector3 towards = (eye - label) / length;
  const std::optional<SeeThrough> see = SeeThrough::Of(camera);
  Vector3 from = label;
  for (int i = 0; i < kMostHits; ++i) {
    RaycastHit hit;
    // With the camera 10 units away and a bot hit at 4, the next ray starts at 4.05 and has 5.95
    // left.
    const float left = length - glm::length(from - label);
    if (left <= 0.0f || !Physics::Raycast(from, towards, hit, left)) return false;
    const GameObject* object = hit.gameObject();
    const bool holed = see && see->Kept(hit.point) < kKeptIsSolid;
    if (object && !PassesThrough(*object) && !holed) return true;
    from = hit.point + towards * kPastHit;
  }
  // After six passable hits the label is shown without looking further.
  return false;
}

void LabelOcclusion::Update() {
  Text* text = GetComponent<Text>();
  const GameObject* holder = GameObject::FindWithTag("MainCamera");
  const Camera* camera = holder ? holder->GetComponent<Camera>() : nullptr;
  if (!text || !camera) return;
  text->SetEnabled(!Hidden(transform().position(), *camera));
}
