#pragma once
// The pieces every tile breaker shares (the drag-steered player's HexDestroyer, the
// PlayerController, the bots and their LeftoverTiles, and the tile-owned HexDestroyAnim): the
// colour flicker of a claimed tile, the moment it leaves play, and the sinking of a tile on its
// way out until it is destroyed kSinkSeconds of real time later.
//
// A claimant keeps, per claimed tile, the seconds since the claim, and calls Fade(tile, counter)
// once per frame; once it returns true the tile leaves play.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

class Engine;

namespace tile_fade {

// A claimed tile stays in play while its elapsed time is at most this many seconds.
inline constexpr float kBreakSeconds = 1.2f;
// How long a tile sinks (real time, unaffected by the time scale) before it is destroyed.
inline constexpr float kSinkSeconds = 1.0f;
// Room each claimant keeps in its lists for the tiles it has in hand at once, so that a match
// does not keep growing them.
inline constexpr size_t kTilesInHand = 32;
// The alpha written with every colour step (no visible effect under the opaque blend set-up).
inline constexpr float kFadeAlpha = 0.3f;

// The change added to red, green and blue on one frame at `elapsed` seconds since the claim:
// +0.02 up to 0.3 s, -0.04 up to 0.6 s, +0.02 up to 0.9 s, -0.04 beyond (until the break).
float StageDelta(float elapsed);

// One frame of the flicker: switches the tile's own material instance to the opaque blend
// set-up and writes (r + d, g + d, b + d, kFadeAlpha), d = StageDelta(elapsed), unclamped.
// The step depends on the frame rate, as it is applied once per frame. A tile without a
// MeshRenderer is left as it is.
void ApplyColourStage(GameObject& tile, float elapsed);

// One frame of sinking: moves the tile down by clamp(5 x deltaTime, 0, 1) (x and z stay) and
// writes its new position to the debug log.
void SinkStep(GameObject& tile, float deltaTime);

// Adds the frame time to `counter` and flickers `tile` one step; true once the tile has been
// fading longer than kBreakSeconds (it is then left as it is, for the caller to take out).
bool Fade(GameObject& tile, float& counter);

// One frame of sinking for every tile of `sinking` that still exists.
void Sink(const std::vector<Handle<GameObject>>& sinking);

// Waits `seconds` in real time, then takes `tile` out of `sinking` and destroys it. Start it on
// the behaviour that owns `sinking`: it stops with that behaviour.
Routine DestroyAfterSinking(std::vector<Handle<GameObject>>& sinking, Handle<GameObject> tile,
                            float seconds = kSinkSeconds);

// Room for a match on a level of `tiles` tiles, made while the scene is built: the tag every
// claimed tile takes, and recycled blocks for every tile's own material (with the blend set-up
// the flicker writes) and its sinking routine, so that claiming and sinking allocate nothing.
void MakeRoomForClaims(Engine& engine, size_t tiles);

}  // namespace tile_fade
