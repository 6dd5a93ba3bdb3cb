/*
 * Turns a finished match into one JSON object, and that object into readable lines. ReadableMatch
 * works from the JSON alone and not from the report, so a match that arrives as JSON prints the
 * same way as one played in this process. The field names are therefore shared between MatchJson
 * and ReadableMatch and must be changed in both.
 */
#include "app/match_output.h"

#include <cmath>
#include <cstdio>

#include "match/standings.h"

namespace {
// Seconds of match clock to the millisecond: the float clock's last digits are noise.
double Milliseconds(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

// Keeps the key in the object with a null when there is no value, so readers can tell "none" from
// 0.
template <class T>
nlohmann::json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
}  // namespace

// Padded with zeros to a fixed width: 255 gives "00000000000000ff". The cast makes the argument
// match %llx on platforms where uint64_t is another type.
std::string HashText(uint64_t hash) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Only 1 and -1 are singular, so 0 gives "0 coins". The plural is a plain "s", so `thing` must be
// a word that takes one.
std::string CountText(long long count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 || count == -1 ? "" : "s");
}

// "seed" is the seed of the whole run and "match_seed" the one this match started from. Times are
// rounded to the millisecond, while the state hash is written as text because many JSON readers
// hold numbers as doubles, which are exact only up to 2^53.
nlohmann::json MatchJson(const MatchReport& r, const MatchStart& start, const MatchLabels& labels) {
  nlohmann::json standings = nlohmann::json::array();
  for (const auto& s : r.standings) {
    standings.push_back({{"name", s.name},
                         {"place", OrNull(s.place)},
                         {"is_player", s.isPlayer},
                         {"intelligence", s.intelligence.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.intelligence)},
                         {"tick", OrNull(s.frame)},
                         {"match_seconds", s.matchSeconds ? nlohmann::json(Milliseconds(*s.matchSeconds)) : nlohmann::json(nullptr)}});
  }
  nlohmann::json floors = nlohmann::json::array();
  for (const auto& f : r.playerFloors) floors.push_back({{"floor", f.floor}, {"match_seconds", Milliseconds(f.matchSeconds)}});
  return {{"match", start.match},
          {"level", r.level},
          {"difficulty", r.difficulty},
          {"seed", labels.runSeed},
          {"match_seed", start.seed},
          {"player_build", labels.playerBuild},
          {"pilot", labels.pilot},
          {"ended", r.ended},
          {"frames", r.frames},
          {"match_seconds", Milliseconds(r.matchSeconds)},
          {"player_place", OrNull(r.playerPlace)},
          {"player_coins_picked", r.playerCoinsPicked},
          {"place_bonus", OrNull(r.placeBonus)},
          {"coin_balance_before", r.coinBalanceBefore},
          {"coin_balance", r.coinBalance},
          {"tiles_total", r.tilesTotal},
          {"tiles_removed", r.tilesRemoved},
          {"standings", standings},
          {"state_hash", HashText(r.stateHash)},
          {"player_floors", floors},
          {"player_rest_frames", r.playerFooting.restFrames},
          {"player_rest_airborne_frames", r.playerFooting.airborneFrames},
          {"bot_rest_frames", r.botFooting.restFrames},
          {"bot_rest_airborne_frames", r.botFooting.airborneFrames},
          {"player_jumps", r.playerJumps},
          {"bot_jumps", r.botJumps},
          {"pushes", r.pushes}};
}

std::string ReadableMatch(const nlohmann::json& m) {
  std::string text = "match " + std::to_string(m.value("match", 0)) + ": level " + std::to_string(m.value("level", 0)) + ", ";
  // Indexing a const object requires the key to exist, so "player_place", "player_floors" and
  // "standings" must be there, as must "place_bonus" when there is a place. The defaults given to
  // value() cover only a missing key, not one of the wrong type.
  if (m["player_place"].is_number()) {
    text += "place " + std::to_string(m["player_place"].get<int>()) + " of 9 (+" +
            CountText(m["place_bonus"].is_number() ? m["place_bonus"].get<int>() : 0, "coin") + "), ";
  } else {
    text += "no place, ";
  }
  text += CountText(m.value("player_coins_picked", 0), "coin") + " picked, balance " +
          std::to_string(m.value("coin_balance_before", 0)) + " -> " + std::to_string(m.value("coin_balance", 0)) + ", " +
          Standings::FinishingTimeText(m.value("match_seconds", 0.0f)) + " of match clock in " +
          CountText(m.value("frames", 0LL), "frame") + ", " + std::to_string(m.value("tiles_removed", 0)) + " of " +
          CountText(m.value("tiles_total", 0), "tile") + " removed, state " + m.value("state_hash", std::string()) + "\n";
  text += "  player's way down:";
  bool first = true;
  for (const auto& f : m["player_floors"]) {
    // The first entry follows the colon after a space and later ones after a comma; a stored
    // 12.346 shows as "12.3 s".
    text += (first ? " " : ", ") + f.value("floor", std::string()) + " at " + Format("%.1f", f.value("match_seconds", 0.0)) + " s";
    first = false;
  }
  text += "\n";
  for (const auto& s : m["standings"]) {
    // An entry without a place gets a dash, which keeps the name in the second column.
    text += "  " + (s["place"].is_number() ? std::to_string(s["place"].get<int>()) : std::string("-")) + " " +
            s.value("name", std::string()) + (s.value("is_player", false) ? " (player)" : "") + "\n";
  }
  return text;
}
