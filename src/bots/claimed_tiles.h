#pragma once
// The steps of a bot's tile break-up that the bot and the leftover of an eliminated bot share:
// the flicker of a claimed tile until it leaves play, the sinking of a removed tile, and its
// destruction a second of real time later.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace claimed_tiles {

// Adds the frame time to `counter` and flickers `tile` one step; true once the tile has been
// fading longer than the break time (it is then left as it is, for the caller to take out).
bool Fade(GameObject& tile, float& counter);

// One frame of sinking for every tile of `sinking` that still exists.
void Sink(const std::vector<Handle<GameObject>>& sinking);

// Waits the sinking time in real time, then takes `tile` out of `sinking` and destroys it. Start
// it on the behaviour that owns `sinking`: it stops with that behaviour.
Routine DestroyAfterSinking(std::vector<Handle<GameObject>>& sinking, Handle<GameObject> tile);

}  // namespace claimed_tiles
