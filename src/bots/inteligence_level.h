#pragma once
// How capable a bot is, and the tactic that goes with its level. Both are stored as 32-bit ints;
// their names are the text of the bot's start line.
#include <cstdint>

enum class InteligenceLevel : int32_t {
  None = 0,  // not drawn yet
  Idiot = 1,
  Normal = 2,
  Super = 3,
  Smart = 4,
  Smarter = 5,
  Genius = 6,
};

enum class Tactics : int32_t {
  None = 0,
  StayOnBlocks = 1,
  ClearLastPlatform = 2,
  ClearMiddlePlatform = 3,
};

const char* InteligenceLevelName(InteligenceLevel level);
const char* TacticsName(Tactics tactic);
