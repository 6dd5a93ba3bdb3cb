/*
 * Moves an openness value toward 0 or 1, as the animator's bool asks, and turns it into a sideways
 * shift of the panel.
 */
#include "content/panel_animation.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace {
constexpr float kClosedShift = -1400.0f;  // reference pixels: past the left edge of the screen
}  // namespace

void PanelAnimation::Awake() { Update(); }

void PanelAnimation::Update() {
  auto* animator = GetComponent<Animator>();
  auto* rect = GetComponent<UIRect>();
  if (!animator || !rect) return;
  const float target = animator->GetBool("on-off") ? 1.0f : 0.0f;
  const float step = slideSeconds > 0.0f ? Time::unscaledDeltaTime() / slideSeconds : 1.0f;
  // The clamp stops exactly at the target: with a 0.25 s slide, a 0.05 s frame changes openness by
  // 0.2.
  openness_ = openness_ < target ? std::min(target, openness_ + step) : std::max(target, openness_ - step);
  rect->shift = Vector2((1.0f - openness_) * kClosedShift, 0.0f);
}
