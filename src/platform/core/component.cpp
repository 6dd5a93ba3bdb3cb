/*
 * Turns enabling, activation and destruction into the hooks of game code. An in-scene flag pairs
 * each entry with one leave, however often either is asked for. Behaviours run their lifecycle
 * hooks through Engine::Guard and leave starts and routines to the engine of their object.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

ComponentType component_type_detail::NextType() {
  static ComponentType last = kUnknownComponentType;
  // Incremented before use, so the first class gets 1 and 0 stays the unknown type.
  return ++last;
}

Component::~Component() {
  if (owner_) owner_->engine_->lists_.Removed(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || !created_) return;
  if (enabled) {
    EnterScene();
  } else {
    LeaveScene();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::EnterScene() {
  if (inScene_ || !created_) return;
  inScene_ = true;
  OnEnterScene();
}

void Component::LeaveScene() {
  if (!inScene_) return;
  // Cleared before the hook runs, so a hook that disables the component again does not leave
  // twice.
  inScene_ = false;
  OnLeaveScene();
}

Behaviour::~Behaviour() {
  if (engine_) engine_->UnregisterBehaviour(this);
}

void Behaviour::OnCreate() {
  if (awoken_) return;
  awoken_ = true;
  Engine::Guard(*this, "Awake", [this] { Awake(); });
}

void Behaviour::OnEnterScene() {
  Engine::Guard(*this, "OnEnable", [this] { OnEnable(); });
  // Queued on each entry until started; RunStarts drops the duplicates.
  if (!started_) gameObject()->engine_->QueueStart(this);
}

void Behaviour::OnLeaveScene() {
  Engine::Guard(*this, "OnDisable", [this] { OnDisable(); });
}

void Behaviour::OnBeforeDestroy() {
  Engine::Guard(*this, "OnDestroy", [this] { OnDestroy(); });
  // After OnDestroy, so that routines started by that hook are stopped too.
  gameObject()->engine_->StopRoutines(this);
}

void Behaviour::StartCoroutine(Routine routine) {
  if (routine.done()) return;  // finished without waiting
  gameObject()->engine_->StartRoutine(this, std::move(routine));
}

void Behaviour::StopAllCoroutines() { gameObject()->engine_->StopRoutines(this); }

namespace {
Routine CallLater(std::function<void()> fn, float seconds) {
  co_await WaitForSeconds{seconds};
  fn();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
  StartCoroutine(CallLater(std::move(fn), seconds));
}
