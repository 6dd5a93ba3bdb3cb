#pragma once
// Every key of the game's stored settings, in one place: one constant per key, spelled as the
// game stores it, with the value a read gives before the key was ever written. Read and write
// through the constants (`Stored::Coin.Get()`, `Stored::Coin.Add(1)`), so a misspelt key does not
// compile and each default lives here only. The keys built at run time for owned skins and faces
// come from the functions at the end.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

struct IntKey {
  std::string_view name;
  int defaultValue = 0;

  int Get() const;
  void Set(int value) const;
  // Reads, adds `delta` and writes back; returns the new value. The sum saturates at the limits
  // of a 32-bit integer.
  int Add(int delta) const;
};

struct FloatKey {
  std::string_view name;
  float defaultValue = 0.0f;

  float Get() const;
  void Set(float value) const;
};

struct StringKey {
  std::string_view name;
  std::string_view defaultValue = "";

  std::string Get() const;
  // The stored value, or `fallback` where this reader differs from the key's default.
  std::string GetOr(const std::string& fallback) const;
  void Set(const std::string& value) const;
};

namespace Stored {
inline constexpr IntKey Coin{"Coin"};
inline constexpr IntKey Level{"Level"};
inline constexpr IntKey Completed{"Completed"};
inline constexpr IntKey GetName{"GetName"};
inline constexpr StringKey PlayerName{"PlayerName"};
inline constexpr IntKey Sound{"Sound"};
inline constexpr IntKey Settings{"Settings"};
inline constexpr IntKey AnimalType{"AnimalType"};
inline constexpr IntKey AnimalAvatar{"AnimalAvatar"};
inline constexpr IntKey CurrentSelectedBunnySkin{"CurrentSelectedBunnySkin"};
inline constexpr IntKey CurrentSelectedCatSkin{"CurrentSelectedCatSkin"};
inline constexpr IntKey CurrentSelectedBearSkin{"CurrentSelectedBearSkin"};
inline constexpr IntKey CurrentSelectedBunnyFace{"CurrentSelectedBunnyFace"};
inline constexpr IntKey CurrentSelectedCatFace{"CurrentSelectedCatFace"};
inline constexpr IntKey CurrentSelectedBearFace{"CurrentSelectedBearFace"};
inline constexpr IntKey SpeedLevel{"SpeedLevel"};
inline constexpr IntKey PowerLevel{"PowerLevel"};
inline constexpr IntKey BoostLevel{"BoostLevel"};
inline constexpr IntKey SpeedPrice{"SpeedPrice"};
inline constexpr IntKey PowerPrice{"PowerPrice"};
inline constexpr IntKey BoostPrice{"BoostPrice"};
inline constexpr FloatKey Speed{"Speed"};
inline constexpr FloatKey Boost{"Boost"};
inline constexpr FloatKey Force{"Force"};
inline constexpr IntKey Difficult{"Difficult", 2};
inline constexpr IntKey INTER_MainMenu{"INTER_MainMenu"};
inline constexpr IntKey ContinueButtonRewardAD{"ContinueButtonRewardAD"};
inline constexpr IntKey Gold_Reward_MainMenu{"Gold_Reward_MainMenu"};

// Number of animals (0 bunny, 1 cat, 2 bear), the index of the per-animal keys below.
inline constexpr int kAnimalCount = 3;
// The selected skin and face keys by animal index; an index that names no animal gives nullopt.
std::optional<IntKey> CurrentSelectedSkin(int animalIndex);
std::optional<IntKey> CurrentSelectedFace(int animalIndex);
}  // namespace Stored

enum class StoredType { Int, Float, String };

struct StoredKey {
  std::string name;
  StoredType type;
  PrefValue defaultValue;  // what its readers see on a fresh install
};

// The fixed keys, in the order of the game's table (what `crumble prefs` lists).
const std::vector<StoredKey>& StoredKeys();

// The fixed key, or the int flag 0 for a well-formed built key; nullopt for any other name.
std::optional<StoredKey> FindStoredKey(std::string_view name);

// Animal index, "Bought", skin index: 1 = that animal owns that skin ("1Bought3": the cat's skin 3).
std::string SkinBoughtKey(int animalIndex, int skinIndex);
// "BoughtFace" and the face index: 1 = the face is owned by all three animals.
std::string FaceBoughtKey(int faceIndex);
