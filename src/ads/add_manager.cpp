/*
 * Forwards each placement's request to the ad manager looked up at scene start; without one,
 * requests are dropped.
 */
#include "ads/add_manager.h"

#include "match/scene_names.h"

void AddManager::Start() {
  GameObject* holder = GameObject::Find(SceneName::MAXMANAGER);
  MaxManager = holder ? holder->GetComponent<::MaxManager>() : nullptr;
}

void AddManager::Ask(const AdPlacement& placement) {
  if (::MaxManager* ads = MaxManager.get()) ads->Ask(placement);
}
