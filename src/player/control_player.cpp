/*
 * Adds a ground check to the pressing trigger. Each update publishes the previous ray's result and
 * then casts a new one, so the flag runs one frame behind the ray; trigger events write the same
 * flag in between.
 */
#include "player/control_player.h"

#include "match/scene_names.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "player/player_manager.h"

void ControlPlayer::Start() {
  gm = GameObject::Find(SceneName::GameManager);
  if (const auto* collider = GetComponent<Collider>()) distToGround = collider->bounds().extents.y;
}

// The trigger's own word on `grounded` lasts only until this tick overwrites it with the ray of
// the previous frame.
void ControlPlayer::Update() {
  FollowRoot();
  SetGrounded(isok);
  Isgrounded2();
}

void ControlPlayer::Isgrounded2() {
  const GameObject* player = GameObject::Find(SceneName::Player);
  // A half height of 0.5 and a 0.02 s frame give a ray 0.52 long. Without a player the result is
  // false.
  isok = player && Physics::Raycast(player->transform().position(), vec3::kDown, distToGround + Time::deltaTime());
}

void ControlPlayer::OnTriggerEnter(Collider& other) {
  if (IsOwn(other)) return;
  SetGrounded(true);
  Shift(other, -kPress);
}

void ControlPlayer::OnTriggerExit(Collider& other) {
  if (IsOwn(other)) return;
  Shift(other, kPress);
  SetGrounded(false);
}

void ControlPlayer::SetGrounded(bool grounded) const {
  if (auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr) holder->grounded = grounded;
}
