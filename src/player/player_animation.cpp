/*
 * Blends the animator towards a named state on request; walking and idling then also play that
 * state directly, while a jump relies on the blend alone. A missing animator makes each request a
 * no-op.
 */
#include "player/player_animation.h"

#include "match/scene_names.h"
#include "player/player_manager.h"

namespace {
constexpr float kTransition = 0.2f;
}

void PlayerAnimation::Start() {
  playerAnimator = GetComponent<Animator>();
  gm = GameObject::Find(SceneName::GameManager);
}

void PlayerAnimation::walkAnimation() {
  Animator* animator = playerAnimator.get();
  if (!animator) return;
  animator->CrossFade("Walk", kTransition);
  animator->Play("Walk");
}

void PlayerAnimation::idleAnimation() {
  // Without a holder the player counts as not moving, so idle still plays.
  const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  if (holder && holder->moving) return;
  Animator* animator = playerAnimator.get();
  if (!animator) return;
  animator->CrossFade("Idle", kTransition);
  animator->Play("Idle");
}

void PlayerAnimation::jumpAnimation() {
  if (Animator* animator = playerAnimator.get()) animator->CrossFade("Jump", kTransition);
}
