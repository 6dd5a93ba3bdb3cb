#pragma once
// The name tag above a character's head, for the player and the bots alike; the bots' names come
// from assets/bot_names.txt.
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// A name tag above `character` at `height`: a NameTag object whose first child carries the
// label. `playerText` (may be empty) is the label that shows the stored player name.
GameObject* BuildNameTag(Engine& engine, GameObject* character, float height, const Handle<Text>& playerText);
