/*
 * Carries a claimed tile from its first flicker to its removal. Fade advances the claim's counter
 * and colours the tile until the break time; a claimant that sinks its tiles then keeps them in a
 * list, which Sink walks and DestroyAfterSinking shortens. Both work on the same list.
 */
#include "floor/tile_fade.h"

#include <algorithm>

#include "floor/deneme.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/recycling.h"
#include "platform/render/mesh_renderer.h"

namespace tile_fade {

float StageDelta(float elapsed) {
  if (elapsed <= 0.3f) return 0.02f;
  if (elapsed <= 0.6f) return -0.04f;
  if (elapsed <= 0.9f) return 0.02f;
  return -0.04f;
}

void ApplyColourStage(GameObject& tile, float elapsed) {
  auto* renderer = tile.GetComponent<MeshRenderer>();
  if (!renderer) return;
  const float delta = StageDelta(elapsed);
  // material() is the tile's own instance, so the renderer already draws what is changed here.
  Material& material = renderer->material();
  // Cheap to ask for on each step, since the material's mark ends the call early once the opaque
  // set-up is written.
  deneme::ChangeRenderMode(material, deneme::BlendMode::Opaque);
  const Color c = material.color();
  material.SetColor(Color(c.x + delta, c.y + delta, c.z + delta, kFadeAlpha));
}

void SinkStep(GameObject& tile, float deltaTime) {
  // A 0.02 s frame gives t = 0.1, a drop of 0.1 units; from 0.2 s upward the clamp holds the drop
  // at one unit.
  const float t = std::clamp(deltaTime * 5.0f, 0.0f, 1.0f);
  Transform& transform = tile.transform();
  const Vector3 p = transform.position();
  transform.SetPosition(Lerp(p, Vector3(p.x, p.y - 1.0f, p.z), t));
  if (Log::Enabled(LogLevel::Debug)) Debug::LogVerbose(Vector3Text(transform.position()));
}

bool Fade(GameObject& tile, float& counter) {
  counter += Time::deltaTime();
  if (counter > kBreakSeconds) return true;
  ApplyColourStage(tile, counter);
  return false;
}

void Sink(const std::vector<Handle<GameObject>>& sinking) {
  for (const auto& tile : sinking) {
    if (GameObject* t = tile.get()) SinkStep(*t, Time::deltaTime());
  }
}

Routine DestroyAfterSinking(std::vector<Handle<GameObject>>& sinking, Handle<GameObject> tile, float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  // The list entry goes first, so Sink has no entry left for a tile that is being destroyed.
  std::erase(sinking, tile);
  if (GameObject* t = tile.get()) Destroy(t);
}

void MakeRoomForClaims(Engine& engine, size_t tiles) {
  engine.ReserveTag("Ex", tiles);  // the tag a claim gives
  if (!kRecyclesBlocks) return;
  // Made as a claim makes them and given back at once: the blocks stay for the match.
  std::vector<MaterialRef> materials;
  std::vector<Routine> routines;
  std::vector<Handle<GameObject>> none;
  materials.reserve(tiles);
  routines.reserve(tiles);
  for (size_t i = 0; i < tiles; ++i) {
    // The vectors keep all the materials and routines alive until the function ends, so each takes
    // a block of its own instead of reusing the previous one's.
    materials.push_back(MakeOwnMaterial(Material()));
    deneme::ChangeRenderMode(*materials.back(), deneme::BlendMode::Opaque);
    routines.push_back(DestroyAfterSinking(none, Handle<GameObject>(), 0.0f));
  }
}

}  // namespace tile_fade
