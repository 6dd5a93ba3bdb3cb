/*
 * Pins down the names, types and defaults under which player data is saved, and the arithmetic on
 * stored integers. Values written through typed constants are read back by raw name, so a constant
 * that drifts from its saved name shows up. The tests that touch values share one process-wide
 * store; they replace it before use and again at the end, so that nothing leaks into the next
 * test.
 */
#include "match/stored_keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace {
// A fresh install reads each key's default, through its constant and in the table `crumble prefs`
// shows; what the constants write lands under the name saved data already uses.
TEST(StoredKeysTest, FreshInstallDefaultsAndTheNamesSavedDataUses) {
  PrefsStore::Install(nullptr);
  EXPECT_EQ(Stored::Difficult.Get(), 2);
  EXPECT_EQ(Stored::Level.Get(), 0);
  EXPECT_EQ(Stored::Coin.Get(), 0);
  EXPECT_EQ(Stored::PlayerName.Get(), "");
  EXPECT_EQ(Stored::PlayerName.GetOr("Player"), "Player");
  EXPECT_EQ(Stored::Speed.Get(), 0.0f);
  EXPECT_EQ(Stored::Force.Get(), 0.0f);
  struct Case {
    const char* key;
    StoredType type;
    PrefValue fresh;
  };
  // The type of each literal matters: PrefValue compares the kind it holds as well as the value,
  // so an int 0 would not equal the 0.0f expected for Speed, and the empty name has to be spelled
  // as a std::string.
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

  // Saved data names the keys this way; a renamed key would lose what a player has.
  const std::set<std::string> saved = {
      "Coin", "Level", "Completed", "GetName", "PlayerName", "Sound", "Settings", "AnimalType", "AnimalAvatar",
      "CurrentSelectedBunnySkin", "CurrentSelectedCatSkin", "CurrentSelectedBearSkin",
      "CurrentSelectedBunnyFace", "CurrentSelectedCatFace", "CurrentSelectedBearFace", "SpeedLevel",
      "PowerLevel", "BoostLevel", "SpeedPrice", "PowerPrice", "BoostPrice", "Speed", "Boost", "Force",
      "Difficult", "INTER_MainMenu", "ContinueButtonRewardAD", "Gold_Reward_MainMenu"};
  std::set<std::string> names;
  for (const StoredKey& key : StoredKeys()) {
    EXPECT_TRUE(names.insert(key.name).second) << "twice: " << key.name;
    // The numbers of StoredType must follow the order of PrefValue's alternatives, because the
    // type is compared with the variant's index. Reordering one without the other fails here.
    EXPECT_EQ(key.defaultValue.index(), static_cast<size_t>(key.type)) << key.name;
  }
  // Comparing whole sets fails on a missing key and on an added one alike, so a new fixed key has
  // to be listed above too.
  EXPECT_EQ(names, saved);

  EXPECT_EQ(Stored::Coin.Add(5), 5);
  EXPECT_EQ(Stored::Coin.Add(-2), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
  Stored::Boost.Set(0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Boost"), 0.5f);
  Stored::PlayerName.Set("Zed");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zed");
  for (int animal = 0; animal < Stored::kAnimalCount; ++animal) {
    ASSERT_TRUE(Stored::CurrentSelectedSkin(animal));
    // Every animal gets a different number so that a swapped index would show: the cat, animal 1,
    // must read skin 11 and the bear, animal 2, face 22.
    Stored::CurrentSelectedSkin(animal)->Set(10 + animal);
    Stored::CurrentSelectedFace(animal)->Set(20 + animal);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentSelectedCatSkin"), 11);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentSelectedBearFace"), 22);
  EXPECT_FALSE(Stored::CurrentSelectedSkin(3));
  EXPECT_FALSE(Stored::CurrentSelectedFace(-1));
  PrefsStore::Install(nullptr);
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
  // Near misses are refused, zero-padded numbers among them, so 01Bought3 cannot become a second
  // name for 1Bought3. Case counts as well: coin is not Coin.
  for (const char* name : {"01Bought3", "1Bought03", "Bought3", "1Bought", "-1Bought3", "1Bought3x", "BoughtFace",
                           "BoughtFace-1", "BoughtFace02", "1BoughtFace2", "coin", "Nope"}) {
    EXPECT_FALSE(FindStoredKey(name)) << name;
  }
  // Every skin and face of every animal has a key of its own, and none is a fixed key.
  std::set<std::string> keys;
  // Starting from the fixed keys makes a clash with one of them fail the insert too. The loop then
  // adds 60 skin keys and 20 face keys.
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
// Additions to a stored integer stop at the limits of a 32-bit integer instead of wrapping
// round (a place bonus on a full balance once made it negative).
TEST(StoredKeysTest, AdditionsSaturateAtTheIntegerLimits) {
  // kMax - 5 + 90 would pass the limit and stops at kMax, while kMax - 90 + 90 lands on it
  // exactly. kMax + kMin is plainly -1, since numbers of opposite sign cannot overflow when added.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int stored, delta, expected;
  } cases[] = {
      {kMax, 90, kMax}, {kMax - 5, 90, kMax}, {kMax - 90, 90, kMax}, {kMin, -500, kMin},
      {kMin + 10, -500, kMin}, {kMax, kMin, -1}, {40, 1, 41}, {0, -500, -500},
  };
  for (const auto& c : cases) {
    PrefsStore::Install(nullptr);
    Stored::Coin.Set(c.stored);
    EXPECT_EQ(Stored::Coin.Add(c.delta), c.expected) << c.stored << " + " << c.delta;
    EXPECT_EQ(Stored::Coin.Get(), c.expected);
  }
  PrefsStore::Install(nullptr);
}
}  // namespace
