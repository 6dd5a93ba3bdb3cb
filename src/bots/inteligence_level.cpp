/*
 * Turns levels and tactics into fixed text through switches without a default, returning string
 * literals that need no freeing.
 */
#include "bots/inteligence_level.h"

const char* InteligenceLevelName(InteligenceLevel level) {
  switch (level) {
    case InteligenceLevel::None: return "None";
    case InteligenceLevel::Idiot: return "Idiot";
    case InteligenceLevel::Normal: return "Normal";
    case InteligenceLevel::Super: return "Super";
    case InteligenceLevel::Smart: return "Smart";
    case InteligenceLevel::Smarter: return "Smarter";
    case InteligenceLevel::Genius: return "Genius";
  }
  // Reached only by a value outside the enumerators, such as a cast 7, which then reads the same
  // as None.
  return "None";
}

const char* TacticsName(Tactics tactic) {
  switch (tactic) {
    case Tactics::None: return "None";
    case Tactics::StayOnBlocks: return "StayOnBlocks";
    case Tactics::ClearLastPlatform: return "ClearLastPlatform";
    case Tactics::ClearMiddlePlatform: return "ClearMiddlePlatform";
  }
  return "None";
}
