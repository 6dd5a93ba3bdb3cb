#pragma once
// The match controller on "GameController". (Shared statics first; the behaviour is being built.)
#include <vector>

#include "platform/core/engine.h"

class GameController final : public Behaviour {
 public:
  // Match state every character reads; kept across scene reloads.
  static inline std::vector<Handle<GameObject>> stats;
  static inline int statsCounter = 9;
  static inline bool gameStarted = false;
  static inline float timer = 0.0f;
  static inline bool NextlevelIsOkay = false;
  static inline bool CoinIsChanged = false;
};
