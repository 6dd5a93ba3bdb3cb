/*
 * Keeps one of a model's children visible to match the stored animal, refreshed each frame, and
 * can swap that model for a copy of a template. The swap ends in the same helper, so the new copy
 * shows the right animal without waiting for the next frame.
 */
#include "menu/market_controller.h"

#include "match/stored_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
// Shows the stored animal of a model holder (a bunny when the stored one is out of range).
void ShowStoredAnimal(GameObject& model) {
  const int stored = Stored::AnimalType.Get();
  const size_t animal = stored >= 0 && stored < Stored::kAnimalCount ? static_cast<size_t>(stored) : 0;
  for (size_t i = 0; i < model.childCount(); ++i) {
    GameObject* child = model.GetChild(i);
    // Toggled only on a difference, so the per-frame call leaves children that already stand right
    // alone.
    if (child->activeSelf() != (i == animal)) child->SetActive(i == animal);
  }
}
}  // namespace

void MarketController::Update() {
  GameObject* owner = player.get();
  if (GameObject* model = owner ? owner->GetChild(0) : nullptr) ShowStoredAnimal(*model);
}

void MarketController::ChooseSkin() {
  constexpr size_t kTemplate = 4;
  GameObject* owner = player.get();
  GameObject* model = kTemplate < bunnySkins.size() ? bunnySkins[kTemplate].get() : nullptr;
  GameObject* old = owner ? owner->GetChild(0) : nullptr;
  if (!model || !old) {
    Debug::LogWarning("MarketController: no fifth model or no model to replace");
    return;
  }
  // Place and scale are read before Destroy, while the old model is still there to ask.
  const Vector3 at = old->transform().position();
  const Vector3 scale = old->transform().localScale();
  GameObject* copy = Instantiate(*model, at, kIdentityRotation);
  Destroy(old);
  copy->SetParent(owner);
  copy->transform().SetLocalScale(scale);
  if (auto* animator = copy->GetComponent<Animator>()) animator->SetEnabled(false);
  ShowStoredAnimal(*copy);
}
