#include "match/stored_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/prefs/player_prefs.h"

namespace {
TEST(StoredKeysTest, FreshInstallDefaults) {
  struct Case {
    const char* key;
    StoredType type;
    PrefValue fresh;
  };
  const Case cases[] = {
      {"Difficult", StoredType::Int, 2},         {"Level", StoredType::Int, 0},
      {"Coin", StoredType::Int, 0},              {"PlayerName", StoredType::String, std::string()},
      {"Speed", StoredType::Float, 0.0f},        {"Boost", StoredType::Float, 0.0f},
      {"Force", StoredType::Float, 0.0f},        {"CurrentSelectedBearFace", StoredType::Int, 0},
      {"Gold_Reward_MainMenu", StoredType::Int, 0},
  };
  for (const Case& c : cases) {
    const auto key = FindStoredKey(c.key);
    ASSERT_TRUE(key) << c.key;
    EXPECT_EQ(key->type, c.type) << c.key;
    EXPECT_EQ(key->defaultValue, c.fresh) << c.key;
  }
  std::set<std::string> names;
  for (const StoredKey& key : StoredKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << "twice: " << key.name;
    EXPECT_EQ(key.defaultValue.index(), static_cast<size_t>(key.type)) << key.name;
  }
  EXPECT_EQ(names.size(), 28u);
}

TEST(StoredKeysTest, BuiltKeys) {
  EXPECT_EQ(SkinBoughtKey(2, 3), "2Bought3");
  EXPECT_EQ(SkinBoughtKey(0, 10), "0Bought10");
  EXPECT_EQ(FaceBoughtKey(2), "BoughtFace2");
  for (const char* name : {"1Bought3", "0Bought0", "2Bought12", "BoughtFace0", "BoughtFace11"}) {
    const auto key = FindStoredKey(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(key->defaultValue, PrefValue(0)) << name;
  }
  for (const char* name : {"01Bought3", "1Bought03", "Bought3", "1Bought", "-1Bought3", "1Bought3x", "BoughtFace",
                           "BoughtFace-1", "BoughtFace02", "1BoughtFace2", "coin", "Nope"}) {
    EXPECT_FALSE(FindStoredKey(name)) << name;
  }
  // Every skin and face of every animal has a key of its own, and none is a fixed key.
  std::set<std::string> keys;
  for (const StoredKey& key : StoredKeys()) keys.insert(key.name);
  for (int item = 0; item < 20; ++item) {
    for (int animal = 0; animal < 3; ++animal) EXPECT_TRUE(keys.insert(SkinBoughtKey(animal, item)).second);
    EXPECT_TRUE(keys.insert(FaceBoughtKey(item)).second);
  }
}

TEST(StoredKeysTest, OwnedSkinsArePerAnimalAndFacesAreShared) {
  PrefsStore::Install(nullptr);
  PlayerPrefs::SetInt(SkinBoughtKey(1, 3), 1);  // the cat buys skin 3
  PlayerPrefs::SetInt(FaceBoughtKey(2), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("1Bought3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(SkinBoughtKey(0, 3)), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(SkinBoughtKey(2, 3)), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("BoughtFace2"), 1);
  PrefsStore::Install(nullptr);
}
}  // namespace
