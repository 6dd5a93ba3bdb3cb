#include "content/level_builder.h"

#include <memory>

#include "floor/hex_destroy_anim.h"
#include "floor/tile_fade.h"
#include "match/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/hex_lattice.h"
#include "platform/render/mesh_renderer.h"

namespace {
// The tiles of one floor share a material; each tile's renderer makes its own instance the
// first time the break-up changes its colour. The materials' names are short, so that copying
// one makes no string (the WebAssembly build's short strings hold 10 characters).
void AddTiles(Engine& engine, GameObject* holder, const std::vector<Vector3>& centres, float colliderRadius,
              const MaterialRef& material, const char* tag, bool selfBreaking) {
  for (const Vector3& centre : centres) {
    GameObject* tile = engine.CreateGameObject("Hex", holder);
    tile->SetTag(tag);
    tile->transform().SetLocalPosition(centre);
    auto* collider = tile->AddComponent<HexCollider>();
    collider->SetRadius(colliderRadius);
    collider->SetHeight(kTileHeight);
    tile->AddComponent<MeshRenderer>(MeshKind::HexTile, material)->seeThrough = true;
    if (selfBreaking) tile->AddComponent<HexDestroyAnim>();
  }
}

// A static box collider with its mesh on a child, so the mesh's scale never reaches the collider.
GameObject* AddBox(Engine& engine, GameObject* parent, const char* name, const char* tag, const Vector3& centre,
                   const Vector3& size, MeshKind mesh, const Color& colour) {
  GameObject* box = engine.CreateGameObject(name, parent);
  box->SetTag(tag);
  box->transform().SetLocalPosition(centre);
  box->AddComponent<BoxCollider>()->SetSize(size);
  GameObject* look = engine.CreateGameObject(Str(name, "Mesh"), box);
  look->transform().SetLocalScale(size);
  look->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>(Str(name, "Material"), colour));
  return box;
}
}  // namespace

GameObject* BuildLevel(Engine& engine, const LevelLayout& layout, GameObject* parent,
                       std::vector<GameObject*>& spawnPoints) {
  GameObject* level = engine.CreateGameObject(layout.name, parent);
  level->SetActive(false);

  for (size_t i = 0; i < layout.floors.size(); ++i) {
    const FloorLayout& floor = layout.floors[i];
    GameObject* holder = engine.CreateGameObject(Str("Floor", i), level);
    holder->AddComponent<HexLattice>()->SetPitch(layout.pitch);
    auto material = std::make_shared<Material>(Str("Floor", i), floor.color);
    // Self-breaking tiles are no claimant's: their own behaviour breaks them.
    AddTiles(engine, holder, floor.tiles, layout.tileColliderRadius, material, floor.selfBreaking ? "Untagged" : "Hex", floor.selfBreaking);
    for (const WallLayout& wall : floor.walls) {
      GameObject* w = AddBox(engine, holder, "Wall", "Wall", wall.center, wall.size, MeshKind::Box,
                             Color(0.55f, 0.5f, 0.45f, 1.0f));
      w->transform().SetLocalEulerAngles(Vector3(0.0f, wall.angle, 0.0f));
      w->GetChild(0)->GetComponent<MeshRenderer>()->seeThrough = true;
    }
  }

  // Not tagged "Hex", so nobody claims these tiles during the countdown.
  GameObject* platform = engine.CreateGameObject(SceneName::StartPlatform, level);
  platform->AddComponent<HexLattice>()->SetPitch(layout.pitch);
  AddTiles(engine, platform, layout.startPlatform.tiles, layout.tileColliderRadius,
           std::make_shared<Material>("Platform", layout.startPlatform.color), "Untagged", false);

  size_t tiles = layout.startPlatform.tiles.size();
  for (const FloorLayout& floor : layout.floors) tiles += floor.tiles.size();
  tile_fade::MakeRoomForClaims(engine, tiles);

  GameObject* spawns = engine.CreateGameObject("SpawnPoints", level);
  spawnPoints.clear();
  for (size_t i = 0; i < layout.spawnPoints.size(); ++i) {
    GameObject* point = engine.CreateGameObject(Str("SpawnPoint", i), spawns);
    point->transform().SetLocalPosition(layout.spawnPoints[i]);
    spawnPoints.push_back(point);
  }

  // The trigger's top is the lava surface; the visible plane lies on it. The trigger reaches
  // far past the visible lava and deep below it, so a character thrown off the level by a hard
  // push still falls into it and the match goes on to its end.
  const LavaLayout& lava = layout.lava;
  constexpr float kLavaThickness = 40.0f;
  constexpr float kCatchMargin = 1000.0f;
  const Vector3 size(lava.halfExtents.x * 2.0f, kLavaThickness, lava.halfExtents.y * 2.0f);
  GameObject* trigger = engine.CreateGameObject("Lava", level);
  trigger->SetTag("Lava");
  trigger->transform().SetLocalPosition(Vector3(lava.center.x, lava.surfaceY - kLavaThickness * 0.5f, lava.center.y));
  auto* box = trigger->AddComponent<BoxCollider>();
  box->SetSize(size + Vector3(2.0f * kCatchMargin, 0.0f, 2.0f * kCatchMargin));
  box->SetTrigger(true);
  GameObject* plane = engine.CreateGameObject("LavaPlane", trigger);
  plane->transform().SetLocalPosition(Vector3(0.0f, kLavaThickness * 0.5f, 0.0f));
  plane->transform().SetLocalScale(Vector3(size.x, 1.0f, size.z));
  auto lavaMaterial = std::make_shared<Material>("Lava", lava.color);
  plane->AddComponent<MeshRenderer>(MeshKind::LavaPlane, lavaMaterial);
  // A wide flat sheet of the same lava just under it reaches past where the fog hides
  // everything, so no camera on the level, at any window shape, sees the lava end.
  constexpr float kHorizon = 300.0f;
  GameObject* far = engine.CreateGameObject("LavaHorizon", trigger);
  far->transform().SetLocalPosition(Vector3(0.0f, kLavaThickness * 0.5f - 0.3f, 0.0f));
  far->transform().SetLocalScale(Vector3(size.x + 2.0f * kHorizon, 1.0f, size.z + 2.0f * kHorizon));
  far->AddComponent<MeshRenderer>(MeshKind::LavaPlane, lavaMaterial);
  return level;
}
