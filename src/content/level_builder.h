#pragma once
// Turns a LevelLayout into scene objects under `parent`.
#include <vector>

#include "content/level_layout.h"

class Engine;
class GameObject;

// The level object (built inactive) with its floors, "StartPlatform", spawn points, walls and
// lava; `spawnPoints` receives the nine spawn point objects in order.
GameObject* BuildLevel(Engine& engine, const LevelLayout& layout, GameObject* parent,
                       std::vector<GameObject*>& spawnPoints);
