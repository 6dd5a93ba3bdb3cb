#include "content/ads_content.h"

#include "ads/add_manager.h"
#include "ads/max_manager.h"
#include "ads/tenjin_manager.h"
#include "match/scene_names.h"

void BuildAds(Engine& engine, const SceneUi& ui) {
  // A reloaded scene brings a copy of the ad manager, which removes itself in favour of the first.
  engine.CreateGameObject(SceneName::MAXMANAGER)->AddComponent<MaxManager>();
  engine.CreateGameObject(SceneName::TenjinManager)->AddComponent<TenjinManager>();

  auto* buttons = engine.CreateGameObject("AddManager")->AddComponent<AddManager>();
  const Handle<AddManager> self = buttons;
  for (const AdPlacement& placement : kAdPlacements) {
    BindButton(ui.canvas.get(), placement.button, [self, &placement] {
      if (AddManager* a = self.get()) a->Ask(placement);
    });
  }
}
