#pragma once
// Named animation states with cross-fades and bool parameters. The engine has no clips: the
// renderer poses the procedural models from the current state, its time and the blend.
#include <map>
#include <string>

#include "platform/core/component.h"

class Animator final : public Behaviour {
 public:
  // Switches to `state` at once (continues it when it is already playing).
  void Play(const std::string& state);
  // Blends into `state` over `normalizedTransition` of a state length (kStateLength seconds).
  void CrossFade(const std::string& state, float normalizedTransition);
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  // Which animal's proportions drive the pose (0 bunny, 1 cat, 2 bear).
  int avatar() const { return avatar_; }
  void SetAvatar(int avatar) { avatar_ = avatar; }

  // Whether the animation moves the object (root motion) rather than only posing it.
  bool applyRootMotion = false;

  const std::string& state() const { return state_; }
  const std::string& previousState() const { return previous_; }
  float stateTime() const { return stateTime_; }  // seconds in the current state
  float blend() const { return blend_; }          // 0: previous state, 1: current state
  void Update() override;

  static constexpr float kStateLength = 1.0f;

 private:
  std::string state_ = "Idle";
  std::string previous_ = "Idle";
  float stateTime_ = 0.0f;
  float blend_ = 1.0f;
  float blendSpeed_ = 0.0f;
  int avatar_ = 0;
  std::map<std::string, bool> bools_;
};
