#include "match/stored_keys.h"

#include <algorithm>
#include <cctype>

namespace {
StoredKey Int(std::string name, int32_t fallback = 0) { return {std::move(name), StoredType::Int, fallback}; }
StoredKey Float(std::string name) { return {std::move(name), StoredType::Float, 0.0f}; }
StoredKey String(std::string name) { return {std::move(name), StoredType::String, std::string()}; }

// A decimal index as the built keys write it: digits, no sign, no leading zeros.
bool IsIndex(std::string_view text) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool IsBuiltKey(std::string_view name) {
  constexpr std::string_view kFace = "BoughtFace";
  if (name.substr(0, kFace.size()) == kFace) return IsIndex(name.substr(kFace.size()));
  constexpr std::string_view kSkin = "Bought";
  const auto at = name.find(kSkin);
  return at != std::string_view::npos && IsIndex(name.substr(0, at)) && IsIndex(name.substr(at + kSkin.size()));
}
}  // namespace

const std::vector<StoredKey>& StoredKeys() {
  static const std::vector<StoredKey> keys = {
      Int("Coin"),
      Int("Level"),
      Int("Completed"),
      Int("GetName"),
      String("PlayerName"),
      Int("Sound"),
      Int("Settings"),
      Int("AnimalType"),
      Int("AnimalAvatar"),
      Int("CurrentSelectedBunnySkin"),
      Int("CurrentSelectedCatSkin"),
      Int("CurrentSelectedBearSkin"),
      Int("CurrentSelectedBunnyFace"),
      Int("CurrentSelectedCatFace"),
      Int("CurrentSelectedBearFace"),
      Int("SpeedLevel"),
      Int("PowerLevel"),
      Int("BoostLevel"),
      Int("SpeedPrice"),
      Int("PowerPrice"),
      Int("BoostPrice"),
      Float("Speed"),
      Float("Boost"),
      Float("Force"),
      Int("Difficult", 2),
      Int("INTER_MainMenu"),
      Int("ContinueButtonRewardAD"),
      Int("Gold_Reward_MainMenu"),
  };
  return keys;
}

std::optional<StoredKey> FindStoredKey(std::string_view name) {
  for (const StoredKey& key : StoredKeys()) {
    if (key.name == name) return key;
  }
  if (IsBuiltKey(name)) return Int(std::string(name));
  return std::nullopt;
}

std::string SkinBoughtKey(int animalIndex, int skinIndex) {
  return std::to_string(animalIndex) + "Bought" + std::to_string(skinIndex);
}

std::string FaceBoughtKey(int faceIndex) { return "BoughtFace" + std::to_string(faceIndex); }
