#pragma once
// Every key of the game's stored settings, in one place: its type and the value a read gives
// before the key was ever written, plus the keys built at run time for owned skins and faces.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

enum class StoredType { Int, Float, String };

struct StoredKey {
  std::string name;
  StoredType type;
  PrefValue defaultValue;  // what its readers see on a fresh install
};

// The fixed keys, in the order of the game's table.
const std::vector<StoredKey>& StoredKeys();

// The fixed key, or the int flag 0 for a well-formed built key; nullopt for any other name.
std::optional<StoredKey> FindStoredKey(std::string_view name);

// Animal index, "Bought", skin index: 1 = that animal owns that skin ("1Bought3": the cat's skin 3).
std::string SkinBoughtKey(int animalIndex, int skinIndex);
// "BoughtFace" and the face index: 1 = the face is owned by all three animals.
std::string FaceBoughtKey(int faceIndex);
