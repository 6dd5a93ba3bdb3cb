/*
 * Runs a character by joystick while the pointer is held; the turn comes before the run, so each
 * step already follows the new facing.
 */
#include "player/character_mover.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "player/character_motion.h"

namespace {
constexpr float kJoystickVelocityScale = 0.01f;
}

void CharacterMover::Awake() { myBody = GetComponent<Rigidbody>(); }

void CharacterMover::Update() {
  if (!Input::GetMouseButton(0)) return;
  const Joystick* stick = joystick.get();
  const Vector2 push = stick ? stick->Direction() : Vector2(0.0f);
  const Vector3 velocity(push.x * kJoystickVelocityScale, 0.0f, push.y * kJoystickVelocityScale);
  if (Rigidbody* body = myBody.get()) body->SetVelocity(velocity);
  // A centred stick has no direction to look along: keep the current facing.
  if (velocity.x != 0.0f || velocity.z != 0.0f) transform().SetRotation(LookRotation(velocity, vec3::kUp));
  // Runs even with a centred or missing stick, along the facing kept from before.
  RunForward(*gameObject(), speed);
}
