/*
 * Dresses a character from the stored shop choices. Each stored number is checked against the
 * range it indexes and falls back to 0; then one of the three models is shown and given its face
 * and skin. Find has to fill the handles before ApplyStored can change a face, because the face
 * meshes come from those handles, while the models and bodies are looked up again from the
 * character.
 */
#include "player/animal_models.h"

#include <array>
#include <string>

#include "platform/core/log.h"
#include "match/stored_keys.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/mesh_renderer.h"

namespace {

constexpr int kAnimals = Stored::kAnimalCount;

GameObject* ChildAt(const GameObject* object, size_t index) {
  return object ? object->GetChild(index) : nullptr;
}

// The stored index under `key` if `list` has that entry, else 0 (with a warning).
int StoredIndex(const GameObject& character, const IntKey& key, const std::vector<MaterialRef>& list) {
  // With 5 entries, a stored 7 warns and gives 0. An empty list with a stored 0 gives 0 without a
  // warning, so the result can still lie past the list and Wear has to check it again.
  const int stored = key.Get();
  if (stored >= 0 && static_cast<size_t>(stored) < list.size()) return stored;
  if (!list.empty() || stored != 0) {
    Debug::LogWarning(Str(character.name(), ": stored ", key.name, " ", stored, " has no entry among ",
                          list.size(), "; using 0"));
  }
  return 0;
}

// The stored animal, 0 (with a warning) when the stored value is not an animal index.
int StoredAnimal(const GameObject& character) {
  const int stored = Stored::AnimalType.Get();
  if (stored >= 0 && stored < kAnimals) return stored;
  Debug::LogWarning(Str(character.name(), ": stored AnimalType ", stored, " is not an animal; showing the bunny"));
  return 0;
}

void Wear(GameObject* mesh, const std::vector<MaterialRef>& list, int index) {
  auto* renderer = mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (!renderer || static_cast<size_t>(index) >= list.size()) return;
  renderer->SetMaterial(list[static_cast<size_t>(index)]);
}

}  // namespace

AnimalModels AnimalModels::Find(const GameObject& character) {
  const GameObject* holder = character.GetChild(0);
  AnimalModels models;
  models.bunny = ChildAt(holder, 0);
  models.cat = ChildAt(holder, 1);
  models.bear = ChildAt(holder, 2);
  models.bunnyFace = ChildAt(ChildAt(models.bunny.get(), 1), 1);
  models.catFace = ChildAt(ChildAt(models.cat.get(), 1), 1);
  models.bearFace = ChildAt(ChildAt(models.bear.get(), 1), 1);
  return models;
}

AppliedLook AnimalModels::ApplyStored(const GameObject& character, const LookLists& lists) const {
  AppliedLook look;
  look.animal = StoredAnimal(character);

  const GameObject* holder = character.GetChild(0);
  // All three go off before one comes on, so a model left active by an earlier look can't stay
  // visible beside the new one. If the chosen model is absent, none of the three is shown.
  for (size_t i = 0; i < kAnimals; ++i) {
    if (GameObject* model = ChildAt(holder, i)) model->SetActive(false);
  }
  GameObject* model = ChildAt(holder, static_cast<size_t>(look.animal));
  if (model) model->SetActive(true);

  // Both tables are indexed by the stored animal, so their order must match the holder's children:
  // 0 bunny, 1 cat, 2 bear.
  const std::array<const Handle<GameObject>*, kAnimals> faceMeshes{&bunnyFace, &catFace, &bearFace};
  const std::array<const std::vector<MaterialRef>*, kAnimals> skinLists{&lists.bunnyMats, &lists.catMats,
                                                                        &lists.bearMats};
  const std::vector<MaterialRef>& skins = *skinLists[static_cast<size_t>(look.animal)];

  // StoredAnimal gives an animal index, so both keys exist.
  look.face = StoredIndex(character, Stored::CurrentSelectedFace(look.animal).value_or(Stored::CurrentSelectedBunnyFace),
                          lists.faces);
  Wear(faceMeshes[static_cast<size_t>(look.animal)]->get(), lists.faces, look.face);
  look.skin = StoredIndex(character, Stored::CurrentSelectedSkin(look.animal).value_or(Stored::CurrentSelectedBunnySkin),
                          skins);
  Wear(ChildAt(ChildAt(model, 1), 0), skins, look.skin);
  return look;
}
