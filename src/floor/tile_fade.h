#pragma once
// The pieces every tile breaker shares (the drag-steered player's HexDestroyer, the player's own
// copy, the bots' copy and the tile-owned HexDestroyAnim): the colour flicker of a claimed tile,
// the moment it leaves play, and the sinking step of a tile on its way out.
//
// A claimant keeps, per claimed tile, the seconds since the claim. On every frame it adds the
// frame time, and then either the tile has passed kBreakSeconds (take it out of play) or
// ApplyColourStage(tile, elapsed) flickers it one step further:
//
//   counters.at(i) += Time::deltaTime();
//   if (counters.at(i) > tile_fade::kBreakSeconds) { ...remove the tile... }
//   else tile_fade::ApplyColourStage(*tile, counters.at(i));
//
// A tile that sinks out moves with tile_fade::SinkStep(*tile, Time::deltaTime()) once per frame
// until it is destroyed kSinkSeconds of real time after leaving play.
class GameObject;

namespace tile_fade {

// A claimed tile stays in play while its elapsed time is at most this many seconds.
inline constexpr float kBreakSeconds = 1.2f;
// How long a tile sinks (real time, unaffected by the time scale) before it is destroyed.
inline constexpr float kSinkSeconds = 1.0f;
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

}  // namespace tile_fade
