#include "bots/bot_properties.h"

#include <array>

#include "platform/core/random.h"
#include "match/stored_keys.h"

namespace {
// Threshold rows by difficulty: Idiot, Normal, Super, Smart, Smarter, Genius.
constexpr std::array<std::array<int32_t, 6>, 3> kThresholdRows{{
    {30, 60, 80, 90, 95, 100},
    {20, 45, 60, 80, 90, 100},
    {10, 25, 50, 75, 90, 100},
}};
}  // namespace

InteligenceLevel BotProperties::myInteligenceLevel() {
  if (_myInteligenceLevel != InteligenceLevel::None) return _myInteligenceLevel;
  return DrawLevel(Random::RangeInt(0, 100));
}

InteligenceLevel BotProperties::DrawLevel(int r) {
  if (_myInteligenceLevel != InteligenceLevel::None) return _myInteligenceLevel;
  ReadThresholds();
  // A draw equal to a threshold falls into the next level; Genius (100) catches every draw.
  const std::array<std::pair<int32_t, InteligenceLevel>, 6> ladder{{
      {Idiotprobability, InteligenceLevel::Idiot},
      {Normalprobability, InteligenceLevel::Normal},
      {Superprobability, InteligenceLevel::Super},
      {Smartprobality, InteligenceLevel::Smart},
      {Smarterprobality, InteligenceLevel::Smarter},
      {Geniusprobability, InteligenceLevel::Genius},
  }};
  InteligenceLevel level = InteligenceLevel::Genius;
  for (const auto& [threshold, candidate] : ladder) {
    if (threshold > r) {
      level = candidate;
      break;
    }
  }
  Settle(level);
  return level;
}

void BotProperties::ReadThresholds() {
  difficult = Stored::Difficult.Get();
  // Any other value keeps the initial thresholds (the same as row 2).
  if (difficult < 0 || difficult > 2) return;
  const auto& row = kThresholdRows[static_cast<size_t>(difficult)];
  Idiotprobability = row[0];
  Normalprobability = row[1];
  Superprobability = row[2];
  Smartprobality = row[3];
  Smarterprobality = row[4];
  Geniusprobability = row[5];
}

void BotProperties::Settle(InteligenceLevel level) {
  switch (level) {
    case InteligenceLevel::Normal: moveProbability = 20; break;
    case InteligenceLevel::Super: moveProbability = 40; break;
    case InteligenceLevel::Smart:
      moveProbability = 60;
      _myTactics = Tactics::ClearLastPlatform;
      break;
    case InteligenceLevel::Smarter:
      moveProbability = 80;
      _myTactics = Tactics::ClearMiddlePlatform;
      break;
    case InteligenceLevel::Genius:
      moveProbability = 100;
      _myTactics = Tactics::StayOnBlocks;
      break;
    default: break;  // an Idiot keeps move probability 0 and no tactic
  }
  _myInteligenceLevel = level;
}
