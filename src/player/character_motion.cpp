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
