#pragma once
// Loose pieces for the small floors that behaviour tests stand on: hex tiles, walls and
// trigger boxes, each a scene object with its collider.
#include <memory>
#include <string>

#include "match/match_ui.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

// A hex tile of radius 1 and `height`, centred at `centre`, with a grey material unless given one.
inline GameObject* MakeTile(Engine& engine, const Vector3& centre, float height, const std::string& tag = "Hex",
                            GameObject* parent = nullptr, MaterialRef material = nullptr) {
  GameObject* tile = engine.CreateGameObject("Hex", parent);
  tile->SetTag(tag);
  tile->transform().SetPosition(centre);
  auto* shape = tile->AddComponent<HexCollider>();
  shape->SetRadius(1.0f);
  shape->SetHeight(height);
  if (!material) material = std::make_shared<Material>("tile", Color(0.5f, 0.5f, 0.5f, 1.0f));
  tile->AddComponent<MeshRenderer>(MeshKind::HexTile, material);
  return tile;
}

// A static box named and tagged `tag`.
inline GameObject* MakeBlock(Engine& engine, const Vector3& centre, const Vector3& size, const std::string& tag) {
  GameObject* block = engine.CreateGameObject(tag);
  block->SetTag(tag);
  block->transform().SetPosition(centre);
  block->AddComponent<BoxCollider>()->SetSize(size);
  return block;
}

// A trigger box named and tagged `tag` (a coin, the lava).
inline GameObject* MakeTrigger(Engine& engine, const Vector3& centre, const Vector3& size, const std::string& tag) {
  GameObject* trigger = MakeBlock(engine, centre, size, tag);
  trigger->GetComponent<BoxCollider>()->SetTrigger(true);
  return trigger;
}

// The end-of-match labels and panels under a "Canvas", as the scene's UI holds them; every label
// starts with `labelText`, the end panel hidden.
inline MatchUi MakeMatchUi(Engine& engine, const std::string& labelText = "") {
  GameObject* canvas = engine.CreateGameObject("Canvas");
  auto label = [&](const char* name) {
    Text* text = engine.CreateGameObject(name, canvas)->AddComponent<Text>();
    text->text = labelText;
    return text;
  };
  MatchUi made;
  made.statsText = label("statsText");
  made.statText = label("statText");
  made.statText2 = label("statText2");
  made.bonusCoinText = label("bonusCoinText");
  made.collectedCoinText = label("collectedCoinText");
  made.totalCoinText = label("totalCoinText");
  made.coinText = label("coinText");
  made.inGamePanel = engine.CreateGameObject("InGamePanel", canvas);
  made.endPanel = engine.CreateGameObject("EndPanel", canvas);
  made.endPanel->SetActive(false);
  return made;
}
