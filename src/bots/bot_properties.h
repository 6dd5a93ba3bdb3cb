#pragma once
// A bot's profile for one match: an intelligence level drawn with odds set by the stored
// "Difficult", and the move probability and tactic that belong to the level. The bot owns it as
// a plain object; it touches only the engine's random generator and the stored settings.
#include <cstdint>

#include "bots/inteligence_level.h"

class BotProperties {
 public:
  // The level; the first read draws it (and sets moveProbability and myTactics), every later
  // read returns the same value and draws nothing.
  InteligenceLevel myInteligenceLevel();
  // The same draw with the percentile `r` (0..99) given instead of drawn.
  InteligenceLevel DrawLevel(int r);

  Tactics myTactics() const { return _myTactics; }

  int32_t moveProbability = 0;  // 0..100, read by the better strategy

 private:
  void ReadThresholds();
  void Settle(InteligenceLevel level);

  InteligenceLevel _myInteligenceLevel = InteligenceLevel::None;
  // Cumulative thresholds in percent: a draw below one (and not below the previous) gives its level.
  int32_t Idiotprobability = 10;
  int32_t Normalprobability = 25;
  int32_t Superprobability = 50;
  int32_t Smartprobality = 75;
  int32_t Smarterprobality = 90;
  int32_t Geniusprobability = 100;
  int32_t difficult = 0;
  Tactics _myTactics = Tactics::None;
};
