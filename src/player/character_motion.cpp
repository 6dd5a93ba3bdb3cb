/*
 * Moves characters partly through their rigid body (velocity, impulse, kinematic switch) and
 * partly straight through their transform (turning, running). No state is kept between calls. The
 * turn and the run scale by the frame time, so their rates hold only with one call a frame.
 */
#include "player/character_motion.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {
constexpr float kDragVelocityScale = 0.000001f;
}

bool SteerByDrag(GameObject& character, Rigidbody* body, float mx, float my, float turnRate) {
  if (mx == 0.0f || my == 0.0f) return false;
  if (body) {
    const Vector3 v = body->velocity();
    body->SetVelocity(Vector3(mx * kDragVelocityScale, v.y, my * kDragVelocityScale));
  }
  Transform& t = character.transform();
  const Quaternion target = LookRotation(Vector3(mx, 0.0f, my), vec3::kUp);
  // At a turn rate of 10 and a 0.02 s frame this covers 0.2 of the remaining angle.
  t.SetRotation(Slerp(t.rotation(), target, std::min(1.0f, turnRate * Time::deltaTime())));
  return true;
}

void RunForward(GameObject& character, float unitsPerSecond) {
  character.transform().Translate(vec3::kForward * (Time::deltaTime() * unitsPerSecond), Space::Self);
}

void FreezeInLava(GameObject& character) {
  if (auto* body = character.GetComponent<Rigidbody>()) body->SetKinematic(true);
  if (auto* capsule = character.GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

float PowerPushImpulse(int powerLevel) {
  if (powerLevel <= 1) return 0.0f;
  // Level 3 gives 2 x 0.6 = 1.2; level 21 reaches the cap of 12.
  return std::min(kMaxPowerPush, kPowerPushPerLevel * static_cast<float>(powerLevel - 1));
}

void PowerPush(const GameObject& player, Rigidbody& bot, int powerLevel) {
  const float impulse = PowerPushImpulse(powerLevel);
  if (impulse <= 0.0f) return;
  Vector3 away = bot.gameObject()->transform().position() - player.transform().position();
  // Height is dropped before measuring, so a bot standing higher or lower still gets the full
  // impulse, all of it horizontal.
  away.y = 0.0f;
  const float length = glm::length(away);
  // Right on top of each other: shove the bot the way the player faces.
  away = length > 1e-4f ? away / length : player.transform().forward();
  bot.AddForce(away * impulse, ForceMode::Impulse);
}
