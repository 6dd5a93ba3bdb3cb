#pragma once
// Two labels of the match's screens that show state rather than events: the coin balance, kept
// at the stored "Coin" on every frame (so it is never stale, wherever it is shown), and the
// count of characters still standing ("9 left"), fed by the standings while a match runs.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class CoinBalanceLabel final : public Behaviour {
 public:
  void Update() override;
};

class StandingCounter final : public Behaviour {
 public:
  void Update() override;
};
