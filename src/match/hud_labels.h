#pragma once
// Labels of the match's screens that show state rather than events: the coin balance, kept at
// the stored "Coin" on every frame (so it is never stale, wherever it is shown) while the
// figure on screen counts up or down to it, the count of
// characters still standing ("9 left"), fed by the standings while a match runs, and the notice
// that the stored settings could not be saved.
#include <optional>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

class CoinBalanceLabel final : public Behaviour {
 public:
  static constexpr float kCountSeconds = 0.8f;  // a change counts to the new balance in this time
  static inline std::optional<int> lastShown;   // the figure a badge showed last, none at launch
  void Update() override;

 private:
  int Shown() const;  // the figure on screen now
  bool started_ = false;
  int from_ = 0, to_ = 0;  // the count runs from the figure shown when the balance changed
  float elapsed_ = kCountSeconds;
};

class StandingCounter final : public Behaviour {
 public:
  void Update() override;
};

// Empty while every write of the stored settings went through; "Not saved: <cause>" from the
// first failure on (the store keeps the count and the cause).
class SaveNotice final : public Behaviour {
 public:
  void Update() override;
};
