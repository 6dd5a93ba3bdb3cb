#pragma once
// The coin that HexControl copies over the floor, and the spawner itself.
//
// The scene builder calls BuildCoinTemplate, then AddCoinSpawner after it has created the
// "GameController" (whose start activates the level): start hooks run in the order the
// behaviours were created, and HexControl must find only the active level's tiles.
class Engine;
class GameObject;

// The coin template: tagged "Coin", a trigger sphere, and a child carrying the coin mesh in gold
// and the Coin spin.
// It sits under an inactive holder, so the template itself is neither seen nor touched, while
// its copies (placed at the scene root) come out active.
GameObject* BuildCoinTemplate(Engine& engine);

// "Coins", the parent of every placed coin, carrying HexControl with `coinTemplate` and the
// coin count of assets/tunables/floor.toml.
GameObject* AddCoinSpawner(Engine& engine, GameObject* coinTemplate);
