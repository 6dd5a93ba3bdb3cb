#pragma once
// Fills a coin label with the stored balance once, when the scene starts.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

class MoneySystem final : public Behaviour {
 public:
  void Start() override;

  Handle<Text> moneyText;
};
