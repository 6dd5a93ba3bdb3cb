/*
 * Copies the stored balance into a label at start; later changes do not show here.
 */
#include "menu/money_system.h"

#include <string>

#include "match/stored_keys.h"

void MoneySystem::Start() {
  if (Text* label = moneyText.get()) label->text = std::to_string(Stored::Coin.Get());
}
