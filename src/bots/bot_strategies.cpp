// The two per-frame decision routines. Both keep the bot running straight ahead; they only decide
// whether to turn at random and (the better one) whether to jump.
#include "bots/bot.h"

#include <string>

#include "platform/core/random.h"

namespace {
bool HitTagged(const RaycastHit& hit, std::initializer_list<const char*> tags) {
  const GameObject* object = hit.gameObject();
  if (!object) return false;
  for (const char* tag : tags) {
    if (object->CompareTag(tag)) return true;
  }
  return false;
}
}  // namespace

void Bot::IdiotAI() {
  Move();
  Ray();
  // Turns away from walls and characters close ahead, and never looks for the floor.
  if (Physics::Raycast(transform().position(), transform().forward(), hit, kIdiotProbe) &&
      HitTagged(hit, {"Wall", "Player", "Bot"}) && !onAir) {
    Rotate();
  }
}

void Bot::BestAI2() {
  Move();
  Ray();
  const int a = Random::RangeInt(0, 101);  // drawn every frame, used only over a gap

  const Vector3 front = frontRay ? frontRay->transform().position() : transform().position();
  const Vector3 frontDown = frontRay ? -frontRay->transform().up() : -transform().up();
  const Vector3 frontForward = frontRay ? frontRay->transform().forward() : transform().forward();
  const Vector3 foot = BotRay ? BotRay->transform().position() : transform().position();
  const Vector3 footDown = BotRay ? -BotRay->transform().up() : -transform().up();
  DebugDraw::DrawRay(front, frontDown * kFloorAheadProbe, colors::kRed);
  DebugDraw::DrawRay(front, frontForward * kObstacleDebugRay, colors::kYellow);
  DebugDraw::DrawRay(foot, footDown * kFootProbe, colors::kGreen);

  if (!Physics::Raycast(front, frontDown, hit2, kFloorAheadProbe)) {
    // No floor ahead: on the ground always turn; in the air keep the heading with the chance
    // the profile's move probability gives.
    if (!onAir || a > moveProbability) Rotate();
  } else if (HitTagged(hit2, {"Player", "Bot"}) && !onAir) {
    Rotate();
  }

  if (Physics::Raycast(front, frontForward, hit3, kObstacleProbe)) {
    // Something close ahead: hop up if standing on an untouched tile, turn if it is a wall.
    if (Physics::Raycast(foot, footDown, hit4, kFootProbe) && !onAir && HitTagged(hit4, {"Hex"})) Jump();
    if (HitTagged(hit3, {"Wall"})) Rotate();
  }
}
