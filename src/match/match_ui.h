#pragma once
// The labels and panels a character's lava handling writes at the end of a match. Content wires
// one of these into the player and every bot; a label a character does not use stays empty.
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

struct MatchUi {
  Handle<Text> statsText;          // result line of the end panel
  Handle<Text> statText;           // place
  Handle<Text> statText2;          // second place label
  Handle<Text> bonusCoinText;      // place bonus
  Handle<Text> collectedCoinText;  // coins picked up
  Handle<Text> totalCoinText;      // picked up + bonus
  Handle<GameObject> inGamePanel;  // hidden at the end
  Handle<GameObject> endPanel;     // shown at the end
  Handle<Text> coinText;           // the in-game coin label
};
