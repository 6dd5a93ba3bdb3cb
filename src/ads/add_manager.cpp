#include "ads/add_manager.h"
#include "match/scene_names.h"

void AddManager::Start() {
  GameObject* holder = GameObject::Find(SceneName::MAXMANAGER);
  MaxManager = holder ? holder->GetComponent<::MaxManager>() : nullptr;
}

void AddManager::menuGift() {
  if (::MaxManager* ads = MaxManager.get()) ads->ShowRewarded("Gift");
}

void AddManager::doubleGiftCoin() {
  if (::MaxManager* ads = MaxManager.get()) ads->ShowRewarded("2xCoin");
}

void AddManager::NoThanks() {
  if (::MaxManager* ads = MaxManager.get()) ads->ShowInter("Nothanks");
}
