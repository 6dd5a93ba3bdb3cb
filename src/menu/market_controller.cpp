#include "menu/market_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

void MarketController::ChooseSkin() {
  constexpr size_t kTemplate = 4;
  GameObject* owner = player.get();
  GameObject* model = kTemplate < bunnySkins.size() ? bunnySkins[kTemplate].get() : nullptr;
  GameObject* old = owner ? owner->GetChild(0) : nullptr;
  if (!model || !old) {
    Debug::LogWarning("MarketController: no fifth model or no model to replace");
    return;
  }
  const Vector3 at = old->transform().position();
  const Vector3 scale = old->transform().localScale();
  GameObject* copy = Instantiate(*model, at, kIdentityRotation);
  Destroy(old);
  copy->SetParent(owner);
  copy->transform().SetLocalScale(scale);
  if (auto* animator = copy->GetComponent<Animator>()) animator->SetEnabled(false);
}
