#pragma once
// Where a session stands when it ends, as `play --record` stores it and `replay` prints it: the
// level, the match clock, the player's place, the stored coins, the frames and the physics
// state hash.
#include <nlohmann/json.hpp>

#include "app/game_session.h"

nlohmann::json EndState(GameSession& session, int frames);

// "level 0, match clock 00:12, place 3, 120 coins stored, 840 frames, state 0123456789abcdef"
std::string EndStateText(const nlohmann::json& end);
