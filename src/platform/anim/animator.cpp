/*
 * Tracks the current and previous state names and, each frame, advances the state's time and a
 * blend weight that stops at 1.
 */
#include "platform/anim/animator.h"

#include "platform/core/engine.h"

void Animator::Play(const std::string& state) { CrossFade(state, 0.0f); }

void Animator::CrossFade(const std::string& state, float normalizedTransition) {
  if (state == state_) return;
  previous_ = state_;
  state_ = state;
  stateTime_ = 0.0f;
  // A transition of 0.25 lasts 0.25 s, so the blend gains 4 per second; zero or less completes it
  // at once.
  const float seconds = normalizedTransition * kStateLength;
  blend_ = seconds > 0.0f ? 0.0f : 1.0f;
  blendSpeed_ = seconds > 0.0f ? 1.0f / seconds : 0.0f;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Update() {
  const float dt = Time::deltaTime();
  stateTime_ += dt;
  if (blend_ < 1.0f) blend_ = std::min(1.0f, blend_ + dt * blendSpeed_);
}
