#include "content/ads_content.h"

#include "ads/add_manager.h"
#include "ads/max_manager.h"
#include "ads/tenjin_manager.h"

void BuildAds(Engine& engine, const SceneUi& ui) {
  // A reloaded scene brings a copy of the ad manager, which removes itself in favour of the first.
  engine.CreateGameObject("MAXMANAGER")->AddComponent<MaxManager>();
  engine.CreateGameObject("TenjinManager")->AddComponent<TenjinManager>();

  auto* buttons = engine.CreateGameObject("AddManager")->AddComponent<AddManager>();
  const Handle<AddManager> self = buttons;
  auto bind = [&](const char* name, void (AddManager::*operation)()) {
    BindButton(ui.canvas.get(), name, [self, operation] {
      if (AddManager* a = self.get()) (a->*operation)();
    });
  };
  bind(kGiftButton, &AddManager::menuGift);
  bind(kRewardAdButton, &AddManager::doubleGiftCoin);
  bind(kNextLevelButton, &AddManager::NoThanks);
}
