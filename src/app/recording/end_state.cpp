/*
 * Sums up a session's end as JSON and turns such JSON into one line of text. EndState() needs a
 * live session, since it hashes that session's physics, and it also reads game-wide static state.
 * EndStateText() works from the JSON alone, which may come from a recording file, so it checks a
 * field's type before reading it.
 */
#include "app/recording/end_state.h"

#include <cmath>

#include "app/match_output.h"
#include "match/game_controller.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/physics_world.h"

nlohmann::json EndState(GameSession& session, int frames) {
  std::optional<int> place;
  // `place` stays empty, and is written as null, when the player is not among the eliminations.
  for (const Standings::Elimination& e : Standings::eliminations) {
    if (e.isPlayer) place = e.place;
  }
  const GameController* controller = GameSession::controller();
  // Level is -1 without a controller. The clock is rounded to thousandths, so 12.3456 is stored as
  // 12.346.
  return {{"frames", frames},
          {"level", controller ? controller->currentLevel() : -1},
          {"match_started", controller && controller->started()},
          {"match_clock", std::round(static_cast<double>(GameController::timer) * 1000.0) / 1000.0},
          {"player_place", place ? nlohmann::json(*place) : nlohmann::json(nullptr)},
          {"coins", Stored::Coin.Get()},
          {"state_hash", HashText(session.engine().physics().StateHash())}};
}

std::string EndStateText(const nlohmann::json& end) {
  // `end` is const, and indexing a const JSON object needs a key that exists, hence contains()
  // first.
  const auto number = [&end](const char* key) { return end.contains(key) && end[key].is_number() ? end[key].dump() : "?"; };
  const bool placed = end.contains("player_place") && end["player_place"].is_number();
  const float clock = end.contains("match_clock") && end["match_clock"].is_number() ? end["match_clock"].get<float>() : 0.0f;
  return "level " + number("level") + ", match clock " + Standings::FinishingTimeText(clock) + ", " +
         (placed ? "place " + end["player_place"].dump() : std::string("no place yet")) + ", " +
         CountText(end.contains("coins") && end["coins"].is_number_integer() ? end["coins"].get<long long>() : 0,
                   "coin") + " stored, " +
         CountText(end.contains("frames") && end["frames"].is_number_integer() ? end["frames"].get<long long>() : 0,
                   "frame") + ", state " +
         (end.contains("state_hash") && end["state_hash"].is_string() ? end["state_hash"].get<std::string>() : "?");
}
