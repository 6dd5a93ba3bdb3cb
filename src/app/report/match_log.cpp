/*
 * Turns a text of JSON lines into LoggedMatch records. The file is loaded whole, then each line
 * that is not blank is parsed, validated by Check and converted. The conversion relies on Check
 * having run first: it reads required fields without testing them again, and looks again just at
 * those that may be missing or null. The first bad line ends the reading, and matches from the
 * lines before it stay in the caller's list.
 */
#include "app/report/match_log.h"
#include "platform/core/regular_file.h"

#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

bool IsInt32(const json& value) {
  // The parser stores whole numbers without a minus sign as unsigned 64-bit. They are compared as
  // such, because a huge one read as signed could turn negative.
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= INT32_MAX;
  return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
}

// Needs a whole number, since get throws on other types such as null. A value too large for long
// long wraps to a negative one and is still refused.
bool IsPlace(const json& value) {
  const auto place = value.get<long long>();
  return place >= 1 && place <= 9;
}

// What is wrong with `m` as a match line; empty when nothing is.
std::string Check(const json& m) {
  if (!m.is_object()) return "not a JSON object";
  // In each test `contains` comes before m[key], because reading a missing key of a const object
  // is undefined. The 32-bit limit lets the later get<int> keep the value: 4294967297 is refused
  // here instead of being cut down to 1.
  for (const char* key : {"level", "tiles_removed", "tiles_total", "coin_balance", "coin_balance_before"}) {
    if (!m.contains(key) || !IsInt32(m[key])) return std::string("\"") + key + "\" is missing or not a 32-bit whole number";
  }
  if (m["level"].get<long long>() < 0 || m["level"].get<long long>() > 1000) return "\"level\" is not from 0 to 1000";
  if (!m.contains("match_seconds") || !m["match_seconds"].is_number()) return "\"match_seconds\" is missing or not a number";
  for (const char* key : {"player_build", "pilot"}) {
    if (!m.contains(key) || !m[key].is_string()) return std::string("\"") + key + "\" is missing or not a string";
  }
  // The key must be there even when the player has no place; null says that explicitly and becomes
  // an empty optional.
  if (!m.contains("player_place") || !(m["player_place"].is_null() || m["player_place"].is_number_integer())) {
    return "\"player_place\" is missing or neither a whole number nor null";
  }
  if (m["player_place"].is_number_integer() && !IsPlace(m["player_place"])) return "\"player_place\" is not from 1 to 9";
  if (m.contains("difficulty") && !m["difficulty"].is_number_integer()) return "\"difficulty\" is not a whole number";
  if (m.contains("config") && !m["config"].is_object()) return "\"config\" is not an object";
  // Null is accepted here like a missing key, and ReadMatchLog reads both as 0.
  for (const char* key : {"place_bonus", "player_coins_picked"}) {
    if (m.contains(key) && !m[key].is_null() && !IsInt32(m[key])) return std::string("\"") + key + "\" is not a 32-bit whole number";
  }
  if (!m.contains("standings") || !m["standings"].is_array()) return "\"standings\" is missing or not a list";
  for (const json& s : m["standings"]) {
    if (!s.is_object() || !s.contains("place") || !(s["place"].is_null() || s["place"].is_number_integer()) ||
        !s.contains("is_player") || !s["is_player"].is_boolean() ||
        (s["place"].is_number_integer() && !IsPlace(s["place"])) ||
        (s.contains("intelligence") && !s["intelligence"].is_null() && !s["intelligence"].is_string()) ||
        (s.contains("match_seconds") && !s["match_seconds"].is_null() && !s["match_seconds"].is_number())) {
      return "a standing is not {\"place\": 1 to 9 or null, \"is_player\": true or false, ...}";
    }
  }
  return "";
}

std::optional<int> OptionalInt(const json& value) {
  return value.is_null() ? std::nullopt : std::optional<int>(value.get<int>());
}
}  // namespace

bool ReadMatchLog(const std::string& path, std::vector<LoggedMatch>& matches, std::string& error) {
  const std::optional<std::string> contents = ReadRegularFile(path, error);
  if (!contents) return false;
  std::istringstream in(*contents);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
    json m;
    try {
      m = json::parse(line);
    } catch (const json::parse_error& e) {
      error = where + "not valid JSON (at byte " + std::to_string(e.byte) + ")";
      return false;
    }
    if (const std::string problem = Check(m); !problem.empty()) {
      error = where + problem;
      return false;
    }
    LoggedMatch match;
    match.file = path;
    // The default difficulty is written into the substitute configuration, so a line without one
    // and a line with 2 get the same key. Objects keep their keys sorted, so dump gives equal text
    // whatever order the line had them in.
    match.config = m.contains("config")
                       ? m["config"]
                       : json{{"player_build", m["player_build"]}, {"pilot", m["pilot"]}, {"difficulty", m.value("difficulty", 2)}};
    match.configKey = match.config.dump();
    match.level = m["level"].get<int>();
    match.difficulty = m.value("difficulty", 2);
    match.playerBuild = m["player_build"].get<std::string>();
    match.pilot = m["pilot"].get<std::string>();
    match.playerPlace = OptionalInt(m["player_place"]);
    match.matchSeconds = m["match_seconds"].get<double>();
    match.tilesRemoved = m["tiles_removed"].get<int>();
    match.tilesTotal = m["tiles_total"].get<int>();
    // Subtracted as long long, because two 32-bit balances can differ by up to 4294967295, which
    // an int cannot hold.
    match.coinsEarned = m["coin_balance"].get<long long>() - m["coin_balance_before"].get<long long>();
    match.placeBonus = m.contains("place_bonus") && m["place_bonus"].is_number() ? m["place_bonus"].get<long long>() : 0;
    match.coinsPicked = m.contains("player_coins_picked") && m["player_coins_picked"].is_number()
                            ? m["player_coins_picked"].get<long long>()
                            : 0;
    for (const json& s : m["standings"]) {
      match.standings.push_back({OptionalInt(s["place"]), s["is_player"].get<bool>(),
                                 s.contains("intelligence") && s["intelligence"].is_string()
                                     ? s["intelligence"].get<std::string>()
                                     : std::string()});
      // A standing without a place was not eliminated, so its time is left out. With times 41.5
      // and 30 for placed standings and 20 for one with a null place, the result is 30. It stays
      // empty when no placed standing has a time.
      if (s.contains("match_seconds") && s["match_seconds"].is_number() && s["place"].is_number()) {
        const double at = s["match_seconds"].get<double>();
        if (!match.firstElimination || at < *match.firstElimination) match.firstElimination = at;
      }
    }
    matches.push_back(std::move(match));
  }
  if (in.bad()) {
    error = path + ": reading stopped at line " + std::to_string(lineNumber + 1);
    return false;
  }
  return true;
}
