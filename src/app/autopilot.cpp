#include "app/autopilot.h"

#include <cmath>
#include <numbers>

#include "content/tunables.h"
#include "match/game_controller.h"
#include "platform/physics/physics.h"

namespace {
constexpr float kEdgeMargin = 40.0f;  // pixels kept free at the screen's edge
constexpr float kProbeLift = 0.5f;    // floor probes start this far above the feet
constexpr float kChestHeight = 0.6f;  // the probe straight ahead runs at this height
// The steering reads a drag only when it moves along both screen axes.
constexpr float kLeastAxisPixels = 0.25f;
}  // namespace

Autopilot::Autopilot(ScriptedInput& input, const Tunables& t, Vector2 screen)
    : input_(input),
      screen_(screen),
      directions_(t.Int("autopilot.directions", 16, 4, 64)),
      lookAhead_(t.Float("autopilot.look_ahead", 1.2f, 0.2f, 10.0f)),
      probes_(t.Int("autopilot.probes", 3, 1, 10)),
      probeDepth_(t.Float("autopilot.probe_depth", 2.0f, 0.5f, 10.0f)),
      wallProbe_(t.Float("autopilot.wall_probe", 1.2f, 0.1f, 10.0f)),
      keepHeading_(t.Float("autopilot.keep_heading", 1.5f, 0.0f, 10.0f)),
      dragPixels_(t.Float("autopilot.drag_pixels", 3.0f, 0.5f, 50.0f)) {}

void Autopilot::Steer() {
  GameObject* player = GameObject::Find("Player");
  if (!GameController::gameStarted || !player) {
    LetGo();
    return;
  }
  heading_ = ChooseHeading(player->transform().position());
  Drag(heading_);
}

Vector3 Autopilot::ChooseHeading(const Vector3& feet) const {
  // In the air there is nothing to read: keep running the way it was.
  if (!Physics::Raycast(feet + vec3::kUp * kProbeLift, vec3::kDown, probeDepth_)) return heading_;
  Vector3 best = heading_;
  float bestScore = Score(feet, heading_);
  for (int i = 0; i < directions_; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(directions_);
    const Vector3 heading(std::sin(angle), 0.0f, std::cos(angle));
    const float score = Score(feet, heading);
    if (score > bestScore) {
      bestScore = score;
      best = heading;
    }
  }
  return best;
}

float Autopilot::Score(const Vector3& feet, const Vector3& heading) const {
  float score = keepHeading_ * glm::dot(heading, heading_);
  for (int k = 1; k <= probes_; ++k) {
    const float weight = 1.0f / static_cast<float>(k);
    const Vector3 ahead = feet + heading * (lookAhead_ * static_cast<float>(k)) + vec3::kUp * kProbeLift;
    RaycastHit hit;
    if (!Physics::Raycast(ahead, vec3::kDown, hit, probeDepth_)) {
      score -= 6.0f * weight;  // an edge or a hole
      break;
    }
    GameObject* floor = hit.gameObject();
    if (floor && floor->CompareTag("Hex")) score += 3.0f * weight;
    if (floor && floor->CompareTag("Ex")) score -= 1.5f * weight;  // already breaking
  }
  if (Physics::Raycast(feet + vec3::kUp * kChestHeight, heading, wallProbe_)) score -= 4.0f;
  return score;
}

// World x runs along the screen's x and world z along the screen's y (the steering's mapping).
void Autopilot::Drag(const Vector3& heading) {
  Vector2 step(heading.x * dragPixels_, heading.z * dragPixels_);
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(step[axis]) < kLeastAxisPixels) step[axis] = step[axis] < 0.0f ? -kLeastAxisPixels : kLeastAxisPixels;
  }
  const Vector2 centre = screen_ * 0.5f;
  if (!input_.pointerHeld()) {
    // The finger comes down at the middle of the screen, after a frame in the air to get there.
    if (input_.pointer() != centre) {
      input_.PointerMove(centre);
    } else {
      input_.PointerDown(centre + step);
    }
    return;
  }
  const Vector2 next = input_.pointer() + step;
  if (next.x < kEdgeMargin || next.y < kEdgeMargin || next.x > screen_.x - kEdgeMargin ||
      next.y > screen_.y - kEdgeMargin) {
    input_.PointerUp();
    return;
  }
  input_.PointerMove(next);
}

void Autopilot::LetGo() {
  if (input_.pointerHeld()) input_.PointerUp();
}
