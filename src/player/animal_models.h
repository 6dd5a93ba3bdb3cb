#pragma once
// The three animal models a character carries and how the stored shop choices are put on them.
// The character's child 0 holds the models (0 bunny, 1 cat, 2 bear); under a model, child 1
// holds the body mesh (child 0, wears the skin) and the face mesh (child 1, wears the face).
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/material.h"

// The face list shared by all animals and the skin list of each animal.
struct LookLists {
  const std::vector<MaterialRef>& faces;
  const std::vector<MaterialRef>& bunnyMats;
  const std::vector<MaterialRef>& catMats;
  const std::vector<MaterialRef>& bearMats;
};

// The appearance put on a character.
struct AppliedLook {
  int animal = 0;
  int skin = 0;
  int face = 0;
};

struct AnimalModels {
  Handle<GameObject> bunny, cat, bear;
  Handle<GameObject> bunnyFace, catFace, bearFace;

  // Finds the models and their face meshes under `character`; absent ones stay empty.
  static AnimalModels Find(const GameObject& character);

  // Reads the stored "AnimalType" and that animal's skin and face, shows only that model and
  // dresses its body and face. A stored index outside its range (an animal other than 0..2, a
  // skin or face past the end of its list) is taken as 0, with a warning naming `character`.
  AppliedLook ApplyStored(const GameObject& character, const LookLists& lists) const;
};
