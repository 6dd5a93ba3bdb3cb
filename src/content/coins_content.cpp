#include "content/coins_content.h"

#include <memory>

#include "content/tunables.h"
#include "floor/coin.h"
#include "floor/hex_control.h"
#include "match/scene_names.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

GameObject* BuildCoinTemplate(Engine& engine) {
  GameObject* holder = engine.CreateGameObject("CoinTemplate");
  holder->SetActive(false);
  GameObject* coin = engine.CreateGameObject("Coin", holder);
  coin->SetTag("Coin");
  auto* trigger = coin->AddComponent<SphereCollider>();
  trigger->SetRadius(0.5f);
  trigger->SetTrigger(true);
  // The spin turns only what is drawn: a turn of the trigger's own object would be handed to the
  // physics world on every frame, for a sphere that looks the same whichever way it faces.
  GameObject* model = engine.CreateGameObject("CoinModel", coin);
  model->AddComponent<MeshRenderer>(MeshKind::Coin, std::make_shared<Material>("Gold", Color(1.0f, 0.78f, 0.1f, 1.0f)));
  model->AddComponent<Coin>();
  return coin;
}

GameObject* AddCoinSpawner(Engine& engine, GameObject* coinTemplate) {
  const Tunables tunables = Tunables::Load("floor");
  GameObject* coins = engine.CreateGameObject(SceneName::Coins);
  auto* control = coins->AddComponent<HexControl>();
  control->coin = coinTemplate;
  control->coinCount = tunables.Get(tunable::floor::kCoinCount);
  return coins;
}
