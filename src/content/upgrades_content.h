#pragma once
// The upgrade panel of the menu: Speed, Power and Boost, each with its name, level, and a buy
// button showing the price beside a coin, and the panel's own coin balance. It is one piece that
// a menu screen places under a parent of its own.
#include "platform/core/engine.h"

class PowerUps;

// Builds the panel filling `parent` (the menu's place for it), with its PowerUps behaviour wired
// and its buttons bound.
PowerUps* BuildUpgradesPanel(Engine& engine, GameObject* parent);
