#pragma once
// Builds the player's character, its shared assets on "GameManager", the match camera, and the
// animal model holder that the player and the bots share; makes the skin and face looks from
// the shop's catalogues.
#include <array>
#include <string>
#include <vector>

#include "match/match_ui.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"

// Which behaviours drive the player's character: the single PlayerController, or the
// drag-steered PlayerMove family. Never both on one character.
enum class PlayerBuild { Controller, Drag };

inline constexpr int kAnimalCount = 3;  // 0 bunny, 1 cat, 2 bear

// The materials characters wear, in the order of the shop's catalogues.
struct CharacterLooks {
  std::vector<MaterialRef> faces;                            // shared by every animal
  std::array<std::vector<MaterialRef>, kAnimalCount> skins;  // per animal, same length each
  std::vector<std::string> skinNames;                        // shop names, one per skin index
  std::vector<std::string> faceNames;                        // shop names, one per face index
};
const CharacterLooks& Looks();
// The looks are made again when next asked for (from the catalogues as they are then).
void ForgetLooks();

// The model holder as child 0 of `character`: children 0, 1, 2 are the bunny, cat and bear;
// under each model, child 1 holds the body mesh (its child 0) and the face mesh (its child 1).
// All three models start active; the appearance code shows one. The models stand `footLift`
// below the character's origin, at the bottom of its capsule.
GameObject* BuildModelHolder(Engine& engine, GameObject* character, float footLift = 0.15f);

// The player named and tagged "Player", with physics, animator, the behaviours of `build`,
// probes, and its name label.
GameObject* BuildPlayer(Engine& engine, PlayerBuild build, const MatchUi& ui);

// "GameManager" with the PlayerManager: looks, effect clips and the two effect sources.
GameObject* BuildGameManager(Engine& engine);

// The match camera with CameraFollow, behind and above `target`, where the player stands
// when the scene is built.
GameObject* BuildMatchCamera(Engine& engine, const Vector3& target);
