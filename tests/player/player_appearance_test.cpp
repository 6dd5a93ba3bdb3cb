// The stored animal, skin and face on the player's character, in both builds.
#include "player/player_skin.h"
#include "player_fixture.h"

namespace {

// Checks which of three animal models a freshly built player shows, and in which skin and face,
// against integers stored in PlayerPrefs. A table drives the first test: each row's keys are
// stored before the player is made, then the shown materials are compared with those in Looks().
// The second test changes the stored animal on a living player and calls SetSkin. The last one
// needs no player and checks that the content lists agree in length.
struct StoredLook {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  int animal, skin, face;
  bool warns;
};

// The animal is settled before its skin key is chosen: a stored 7 falls back to 0, so the bunny's
// skin 1 is worn. A skin of 99 falls back to 0 and leaves the cat as animal 1.
const StoredLook kLooks[] = {
    {"nothing stored", {}, 0, 0, 0, false},
    {"cat with its own choices", {{"AnimalType", 1}, {"CurrentSelectedCatSkin", 2}, {"CurrentSelectedCatFace", 3},
                                  {"CurrentSelectedBunnySkin", 4}}, 1, 2, 3, false},
    {"bear ignores the bunny's keys", {{"AnimalType", 2}, {"CurrentSelectedBunnySkin", 3}}, 2, 0, 0, false},
    {"animal out of range", {{"AnimalType", 7}, {"CurrentSelectedBunnySkin", 1}}, 0, 1, 0, true},
    {"negative animal", {{"AnimalType", -1}}, 0, 0, 0, true},
    {"skin past the list", {{"AnimalType", 1}, {"CurrentSelectedCatSkin", 99}}, 1, 0, 0, true},
    {"negative face", {{"CurrentSelectedBunnyFace", -2}}, 0, 0, 0, true},
};

class PlayerAppearanceTest : public PlayerFixture, public ::testing::WithParamInterface<PlayerBuild> {
 protected:
  // The animal models that are active, and what the shown one wears.
  struct Shown {
    int activeCount = 0;
    int animal = -1;
    MaterialRef skin, face;
  };
  // Relies on the prefab's child order: the player's first child holds the three models, and child
  // 1 of each carries the skin renderer, then the face renderer.
  static Shown Inspect(GameObject* player) {
    Shown shown;
    GameObject* holder = player->GetChild(0);
    for (int i = 0; i < 3; ++i) {
      GameObject* model = holder->GetChild(static_cast<size_t>(i));
      if (!model->activeSelf()) continue;
      ++shown.activeCount;
      // With several models active the last one wins, so callers must check activeCount too; with
      // none, animal stays -1.
      shown.animal = i;
      shown.skin = model->GetChild(1)->GetChild(0)->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
      shown.face = model->GetChild(1)->GetChild(1)->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
    }
    return shown;
  }
};

TEST_P(PlayerAppearanceTest, StoredChoicesAreWornWithRangeFallbacks) {
  for (const StoredLook& c : kLooks) {
    SCOPED_TRACE(c.name);
    ClearScene();
    PrefsStore::Install(nullptr);
    log.Clear();
    for (const auto& [key, value] : c.stored) PlayerPrefs::SetInt(key, value);
    GameObject* player = MakePlayer(GetParam(), vec3::kZero);
    Frames(1);

    const Shown shown = Inspect(player);
    EXPECT_EQ(shown.activeCount, 1);
    EXPECT_EQ(shown.animal, c.animal);
    const CharacterLooks& looks = Looks();
    // Skins are indexed by animal first, while faces form one list shared by all animals.
    EXPECT_EQ(shown.skin, looks.skins[static_cast<size_t>(c.animal)][static_cast<size_t>(c.skin)]);
    EXPECT_EQ(shown.face, looks.faces[static_cast<size_t>(c.face)]);
    EXPECT_EQ(player->GetComponent<Animator>()->avatar(), c.animal);
    EXPECT_EQ(log.Contains("Player: stored"), c.warns);
  }
}

TEST_P(PlayerAppearanceTest, SetSkinSwitchesAnimalButLeavesTheAvatar) {
  PlayerPrefs::SetInt("CurrentSelectedCatSkin", 1);
  PlayerPrefs::SetInt("CurrentSelectedCatFace", 2);
  GameObject* player = MakePlayer(GetParam(), vec3::kZero);
  Frames(1);
  // With all three models on, SetSkin has to switch two off, not just turn the cat on.
  for (int i = 0; i < 3; ++i) player->GetChild(0)->GetChild(static_cast<size_t>(i))->SetActive(true);

  PlayerPrefs::SetInt("AnimalType", 1);
  player->GetComponent<PlayerSkin>()->SetSkin();

  const Shown shown = Inspect(player);
  EXPECT_EQ(shown.activeCount, 1);
  EXPECT_EQ(shown.animal, 1);
  EXPECT_EQ(shown.skin, Looks().skins[1][1]);
  EXPECT_EQ(shown.face, Looks().faces[2]);
  // The avatar still belongs to animal 0, which the player started with.
  EXPECT_EQ(player->GetComponent<Animator>()->avatar(), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, PlayerAppearanceTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         BuildName);

TEST(CharacterLooksTest, EveryAnimalHasASkinForEveryShopEntry) {
  const CharacterLooks& looks = Looks();
  // An empty list would let the face loop below pass without checking anything.
  ASSERT_FALSE(looks.faces.empty());
  EXPECT_EQ(looks.faces.size(), looks.faceNames.size());
  for (const auto& skins : looks.skins) EXPECT_EQ(skins.size(), looks.skinNames.size());
  // Searching backwards from position 0 can match only at the start, making this a prefix test.
  for (const auto& face : looks.faces) EXPECT_EQ(face->texture().rfind("face_", 0), 0u) << face->name();
}

}  // namespace
