#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "content/tunables.h"
#include "platform/core/portable_math.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "platform/physics/physics.h"

namespace {
constexpr float kEdgeMargin = 40.0f;  // pixels kept free at the screen's edge
constexpr float kProbeLift = 0.5f;    // floor probes start this far above the feet
constexpr float kChestHeight = 0.6f;  // the probe straight ahead runs at this height
// The steering reads a drag only when it moves along both screen axes.
constexpr float kLeastAxisPixels = 0.25f;
constexpr float kArcStep = 0.1f;  // units run between two points of a traced arc
constexpr float kUntouchedTile = 3.0f;  // a probe's score on an untouched tile, over its number
// Slack for rounding when a heading is given up early: one that could still tie or win never is.
constexpr float kBoundSlack = 1e-3f;

// Heading angle about the vertical axis, 0 along +z, growing towards +x.
float Yaw(const Vector3& v) { return portable::Atan2(v.x, v.z); }

// The signed angle from `from` to `to`, the short way round.
float AngleBetween(float from, float to) {
  constexpr float kPi = std::numbers::pi_v<float>;
  return std::remainder(to - from, 2.0f * kPi);
}
}  // namespace

Autopilot::Autopilot(ScriptedInput& input, const Tunables& t, Vector2 screen)
    : input_(input),
      screen_(screen),
      directions_(t.Get(tunable::match::kAutopilotDirections)),
      lookAhead_(t.Get(tunable::match::kAutopilotLookAhead)),
      probes_(t.Get(tunable::match::kAutopilotProbes)),
      probeDepth_(t.Get(tunable::match::kAutopilotProbeDepth)),
      fallDepth_(t.Get(tunable::match::kAutopilotFallDepth)),
      wallProbe_(t.Get(tunable::match::kAutopilotWallProbe)),
      keepHeading_(t.Get(tunable::match::kAutopilotKeepHeading)),
      turnRate_(t.Get(tunable::match::kAutopilotTurnRate)),
      runSpeed_(t.Get(tunable::match::kAutopilotRunSpeed)),
      dragPixels_(t.Get(tunable::match::kAutopilotDragPixels)),
      stepsPerProbe_(std::max(1, static_cast<int>(std::lround(lookAhead_ / kArcStep)))),
      arcStep_(lookAhead_ / static_cast<float>(stepsPerProbe_)),
      arcDecay_(portable::Exp(-turnRate_ * arcStep_ / runSpeed_)),
      bestFrom_(static_cast<size_t>(probes_) + 2, 0.0f) {
  for (int k = probes_; k >= 1; --k) bestFrom_[k] = bestFrom_[k + 1] + kUntouchedTile / static_cast<float>(k);
  for (int i = 0; i < directions_; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(directions_);
    Vector3 heading(0.0f);
    portable::SinCos(angle, heading.x, heading.z);
    ring_.push_back({heading, Yaw(heading)});
  }
}

void Autopilot::Steer() {
  GameObject* player = GameObject::Find(SceneName::Player);
  if (!GameController::gameStarted || !player) {
    LetGo();
    return;
  }
  const Transform& body = player->transform();
  heading_ = ChooseHeading(body.position(), body.forward());
  Drag(heading_);
}

Vector3 Autopilot::ChooseHeading(const Vector3& feet, const Vector3& facing) const {
  // In the air it looks down further, for the floor it will land on. This probe starts inside
  // the character's own capsule, which it then ignores; from above it would hit the capsule.
  const bool grounded = Physics::Raycast(feet, vec3::kDown, probeDepth_ - kProbeLift);
  const float depth = grounded ? probeDepth_ : fallDepth_;
  const float facingYaw = Yaw(facing);
  Vector3 best = heading_;
  float bestScore = Score(feet, facingYaw, {heading_, Yaw(heading_)}, depth, -std::numeric_limits<float>::infinity());
  for (const Heading& heading : ring_) {
    // The heading it keeps is one of the ring's: scored again it would only tie.
    if (heading.direction == heading_) continue;
    const float score = Score(feet, facingYaw, heading, depth, bestScore);
    if (score > bestScore) {
      bestScore = score;
      best = heading.direction;
    }
  }
  return best;
}

// The character turns by a fixed fraction of what is left each moment, so the angle still to
// turn shrinks as exp(-turnRate × time) while it runs on at its pace: the arc is walked in short
// steps and probed every `lookAhead_` units.
float Autopilot::Score(const Vector3& feet, float facingYaw, const Heading& heading, float depth, float toBeat) const {
  float score = keepHeading_ * glm::dot(heading.direction, heading_);
  auto hopeless = [&](int nextProbe) { return score + bestFrom_[nextProbe] + kBoundSlack <= toBeat; };
  if (hopeless(1)) return toBeat;
  const float target = heading.yaw;
  const float start = AngleBetween(target, facingYaw);
  float left = start;
  Vector3 point = feet;
  for (int k = 1; k <= probes_; ++k) {
    if (hopeless(k)) return toBeat;
    for (int s = 0; s < stepsPerProbe_; ++s) {
      left *= arcDecay_;
      Vector3 along(0.0f);
      portable::FloatSinCos(target + left, along.x, along.z);
      point += along * arcStep_;
    }
    const float weight = 1.0f / static_cast<float>(k);
    RaycastHit hit;
    if (!Physics::Raycast(point + vec3::kUp * kProbeLift, vec3::kDown, hit, depth)) {
      score -= 6.0f * weight;  // an edge or a hole
      break;
    }
    GameObject* floor = hit.gameObject();
    if (floor && floor->CompareTag("Hex")) score += kUntouchedTile * weight;
    if (floor && floor->CompareTag("Ex")) score -= 1.5f * weight;  // already breaking
  }
  if (score + kBoundSlack <= toBeat) return toBeat;  // the wall probe can only take away
  if (Physics::Raycast(feet + vec3::kUp * kChestHeight, heading.direction, wallProbe_)) score -= 4.0f;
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
