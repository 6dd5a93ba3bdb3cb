#pragma once
// Builds the eight bots: tagged "Bot", with physics, animator, the animal model holder, their
// probe origins, a name tag with a world-space label above the head, and the Bot behaviour
// wired to the end-of-match UI and the player. Settings come from assets/tunables/bots.toml.
#include <vector>

#include "match/match_ui.h"
#include "platform/core/engine.h"

inline constexpr int kBotCount = 8;

std::vector<GameObject*> BuildBots(Engine& engine, const MatchUi& ui, GameObject* player);
