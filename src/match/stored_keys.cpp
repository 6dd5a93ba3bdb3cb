/*
 * Gives typed access to the stored settings and tells which key names the game knows. The key
 * types forward to PlayerPrefs with their own name and default. FindStoredKey tries the table of
 * fixed keys first, then the shape of the names that SkinBoughtKey and FaceBoughtKey build.
 * Builders and check share the same two words, so changing one of these changes both sides, but no
 * longer matches entries stored under the old names.
 */
#include "match/stored_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "platform/prefs/player_prefs.h"

int IntKey::Get() const { return PlayerPrefs::GetInt(std::string(name), defaultValue); }
void IntKey::Set(int value) const { PlayerPrefs::SetInt(std::string(name), value); }
int IntKey::Add(int delta) const {
  // A 32-bit sum stops at the type's limits instead of wrapping round.
  const int64_t sum = static_cast<int64_t>(Get()) + delta;
  // With 2147483647 stored, adding 1 leaves 2147483647; the sum is taken in 64 bits so the clamp
  // sees the true value.
  const int value = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
  Set(value);
  return value;
}

float FloatKey::Get() const { return PlayerPrefs::GetFloat(std::string(name), defaultValue); }
void FloatKey::Set(float value) const { PlayerPrefs::SetFloat(std::string(name), value); }

std::string StringKey::Get() const { return GetOr(std::string(defaultValue)); }
std::string StringKey::GetOr(const std::string& fallback) const {
  return PlayerPrefs::GetString(std::string(name), fallback);
}
void StringKey::Set(const std::string& value) const { PlayerPrefs::SetString(std::string(name), value); }

namespace Stored {
namespace {
// The position is the animal index (bunny, cat, bear), so the order here and in kFaces must stay
// the same.
constexpr std::array<IntKey, kAnimalCount> kSkins{CurrentSelectedBunnySkin, CurrentSelectedCatSkin,
                                                  CurrentSelectedBearSkin};
constexpr std::array<IntKey, kAnimalCount> kFaces{CurrentSelectedBunnyFace, CurrentSelectedCatFace,
                                                  CurrentSelectedBearFace};
}  // namespace

std::optional<IntKey> CurrentSelectedSkin(int animalIndex) {
  // The check has to precede the cast, which would turn -1 into a huge index.
  if (animalIndex < 0 || animalIndex >= kAnimalCount) return std::nullopt;
  return kSkins[static_cast<size_t>(animalIndex)];
}
std::optional<IntKey> CurrentSelectedFace(int animalIndex) {
  if (animalIndex < 0 || animalIndex >= kAnimalCount) return std::nullopt;
  return kFaces[static_cast<size_t>(animalIndex)];
}
}  // namespace Stored

namespace {
// One overload per key type lets the table below list keys of different types alike, each tagged
// with its type.
StoredKey Entry(const IntKey& key) { return {std::string(key.name), StoredType::Int, key.defaultValue}; }
StoredKey Entry(const FloatKey& key) { return {std::string(key.name), StoredType::Float, key.defaultValue}; }
StoredKey Entry(const StringKey& key) {
  return {std::string(key.name), StoredType::String, std::string(key.defaultValue)};
}

// A decimal index as the built keys write it: digits, no sign, no leading zeros.
bool IsIndex(std::string_view text) {
  // Nine digits at most keep the index within an int; "0" and "10" pass, "07" does not.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

constexpr std::string_view kFaceWord = "BoughtFace";
constexpr std::string_view kSkinWord = "Bought";

bool IsBuiltKey(std::string_view name) {
  // A name that begins with the face word is settled here: "BoughtFace12" passes, a bare
  // "BoughtFace" does not.
  if (name.substr(0, kFaceWord.size()) == kFaceWord) return IsIndex(name.substr(kFaceWord.size()));
  const auto at = name.find(kSkinWord);
  // For "1Bought3" the word is found at 1, leaving "1" and "3" to check. Only the shape counts,
  // not whether such an animal or skin exists.
  return at != std::string_view::npos && IsIndex(name.substr(0, at)) &&
         IsIndex(name.substr(at + kSkinWord.size()));
}
}  // namespace

const std::vector<StoredKey>& StoredKeys() {
  using namespace Stored;
  // Built on the first call and kept, so the returned reference stays valid. A new constant must
  // be listed here too, or FindStoredKey will not find it.
  static const std::vector<StoredKey> keys = {
      Entry(Coin),
      Entry(Level),
      Entry(Completed),
      Entry(GetName),
      Entry(PlayerName),
      Entry(Sound),
      Entry(Settings),
      Entry(AnimalType),
      Entry(AnimalAvatar),
      Entry(CurrentSelectedBunnySkin),
      Entry(CurrentSelectedCatSkin),
      Entry(CurrentSelectedBearSkin),
      Entry(CurrentSelectedBunnyFace),
      Entry(CurrentSelectedCatFace),
      Entry(CurrentSelectedBearFace),
      Entry(SpeedLevel),
      Entry(PowerLevel),
      Entry(BoostLevel),
      Entry(SpeedPrice),
      Entry(PowerPrice),
      Entry(BoostPrice),
      Entry(Speed),
      Entry(Boost),
      Entry(Force),
      Entry(Difficult),
      Entry(INTER_MainMenu),
      Entry(ContinueButtonRewardAD),
      Entry(Gold_Reward_MainMenu),
  };
  return keys;
}

std::optional<StoredKey> FindStoredKey(std::string_view name) {
  for (const StoredKey& key : StoredKeys()) {
    if (key.name == name) return key;
  }
  // An owned flag has no constant of its own, so its entry is made up on the spot.
  if (IsBuiltKey(name)) return StoredKey{std::string(name), StoredType::Int, 0};
  return std::nullopt;
}

// Indices must not be negative: the minus sign would make a name that IsBuiltKey refuses.
std::string SkinBoughtKey(int animalIndex, int skinIndex) {
  return std::to_string(animalIndex) + std::string(kSkinWord) + std::to_string(skinIndex);
}

std::string FaceBoughtKey(int faceIndex) { return std::string(kFaceWord) + std::to_string(faceIndex); }
