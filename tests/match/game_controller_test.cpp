/*
 * Drives the match controller through the small fixture scene and checks what it leaves in the
 * labels, the store, the static match state and the audio sources. A test usually stores its
 * values first, because Load() builds the scene and runs the frame in which the start routines
 * read them; button presses and further frames come after. The store outlives a reload, so a
 * second Load() within a test acts as the next start of the game. The shuffle tests at the end use
 * no fixture: they build the content scene once per seed, or call the shuffle alone.
 */
#include "match/game_controller.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "content/game_scene.h"
#include "match/hud_labels.h"
#include "match/match_scene_fixture.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_backend.h"

namespace {

using GameControllerTest = MatchSceneTest;

// Each frame's countdown label and whether the match has started, for fixed and long frames.
TEST_F(GameControllerTest, CountdownFollowsTheCounterWhateverTheFrameLength) {
  // Each row is traced by the running sum of its frames. Frames of 1.5 s reach 1.5, 3.0 and 4.5 s,
  // which show "3", "1" and "GO!"; no frame lands in [2, 3), so "2" is never shown. Frames of 2.5
  // and 2.55 s reach 5.05 s: the start window [3, 4) is jumped over, but the stop window is hit.
  const struct {
    const char* what;
    std::vector<float> frames;
    // Must be as long as frames, since both are read with the same index.
    std::vector<const char*> labels;  // after each frame
    // This and the next two are the state after the row's last frame, not after each one.
    bool started;
    bool panelShown;
    bool counting;
  } cases[] = {
      {"half-second frames", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
       {"READY?", "3", "3", "2", "2", "1", "1", "GO!", "GO!", "GO!"}, true, false, true},
      {"1.5 s frames skip 2; GO! keeps the panel up", {1.5f, 1.5f, 1.5f}, {"3", "1", "GO!"}, true, true, true},
      {"the panel goes once GO! has had its second", {1.5f, 1.5f, 1.5f, 1.0f}, {"3", "1", "GO!", "GO!"}, true,
       false, true},
      {"no frame in [3, 4): never starts, stops between 5 and 5.1", {2.5f, 2.55f}, {"2", "2"}, false, false,
       false},
      {"no frame in [3, 4) nor in (5, 5.1): the panel stays", {2.5f, 2.5f, 2.5f}, {"2", "2", "2"}, false,
       true, true},
      {"straight past everything", {6.0f}, {"READY?"}, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The started flag is static and survives a scene load, so without this reset a row that
    // starts the match would pass its true on to a row that expects false.
    ResetGameStatics();
    Load();
    ASSERT_TRUE(PressButton(SceneName::StartButton));
    EXPECT_EQ(Label("CounterText").text, "READY?");
    for (size_t i = 0; i < c.frames.size(); ++i) {
      engine_.Frame(c.frames[i]);
      EXPECT_EQ(Label("CounterText").text, c.labels[i]) << "after frame " << i;
      EXPECT_EQ(Label("CounterText2").text, c.labels[i]) << "after frame " << i;
    }
    EXPECT_EQ(GameController::gameStarted, c.started);
    EXPECT_EQ(controller().started(), c.started);
    EXPECT_EQ(controller().startPanel->activeSelf(), c.panelShown);
    EXPECT_EQ(controller().counterControl(), c.counting);
  }
}

TEST_F(GameControllerTest, TheClockRunsOnlyWhileTheMatchRuns) {
  Load();
  PressButton(SceneName::StartButton);
  // 200 frames of 1/60 s are about 3.33 s, which is inside the [3, 4) window where the countdown
  // starts the match.
  Frames(200);
  ASSERT_TRUE(GameController::gameStarted);
  const float atStart = GameController::timer;
  Frames(60);
  EXPECT_NEAR(GameController::timer - atStart, 1.0f, 1e-3f);
  GameController::gameStarted = false;
  // Clearing the flag alone has to stop the clock. The comparison below is exact because not even
  // one frame may add to it.
  const float atEnd = GameController::timer;
  Frames(60);
  EXPECT_EQ(GameController::timer, atEnd);
  // Pressing start again zeroes the clock.
  controller().Counter();
  EXPECT_EQ(GameController::timer, 0.0f);
}

TEST_F(GameControllerTest, FreshInstallNamesThePlayerAndLeavesTheSoundOn) {
  Load();
  EXPECT_EQ(PlayerPrefs::GetInt("GetName"), 1);
  const std::string name = PlayerPrefs::GetString("PlayerName");
  EXPECT_TRUE(std::regex_match(name, std::regex("Player[1-9][0-9]{3}"))) << name;
  EXPECT_EQ(Label("NameLabel").text, name);
  EXPECT_EQ(GameObject::Find("SoundButton")->GetComponent<Image>()->sprite, "sound_on");
  auto* music = GameObject::Find("GameController")->GetComponent<AudioSource>();
  EXPECT_FALSE(music->mute());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip()->name, "music");
  EXPECT_EQ(ActiveLevels(), std::vector<int>{0});
  // HasKey tells a key that was never written from a stored 0, which GetInt alone could not.
  EXPECT_FALSE(PlayerPrefs::HasKey("Completed"));

  // A stored name is kept on the next start.
  PlayerPrefs::SetString("PlayerName", "Kim");
  Load();
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Kim");
}

TEST_F(GameControllerTest, SoundOffAtStartMutesTheMusicAndTheToggleReachesAllFourSources) {
  // A stored 1 means the sound is off. A missing key reads as 0, which is why a fresh install
  // starts with sound.
  PlayerPrefs::SetInt("Sound", 1);
  Load();
  auto* music = GameObject::Find("GameController")->GetComponent<AudioSource>();
  auto* manager = GameObject::Find("GameManager")->GetComponent<PlayerManager>();
  EXPECT_TRUE(music->mute());
  EXPECT_EQ(GameObject::Find("SoundButton")->GetComponent<Image>()->sprite, "sound_off");

  ASSERT_TRUE(PressButton("SoundButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 0);
  for (const Handle<AudioSource>& s : {Handle<AudioSource>(music), controller().aSourceHex, manager->aSource,
                                       manager->aSourceHex}) {
    EXPECT_FALSE(s->mute());
  }
  EXPECT_EQ(GameObject::Find("SoundButton")->GetComponent<Image>()->sprite, "sound_on");
  PressButton("SoundButton");
  EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
  EXPECT_TRUE(music->mute());
  EXPECT_TRUE(manager->aSource->mute());
  EXPECT_TRUE(manager->aSourceHex->mute());
  EXPECT_EQ(GameObject::Find("SoundButton")->GetComponent<Image>()->sprite, "sound_off");
}

TEST_F(GameControllerTest, SettingsToggleFlipsTheStoredStateAndThePanelBool) {
  // Starting from 1 makes the first press close the panel and the second open it, so both
  // directions are covered and the bool has to match the stored value after each.
  PlayerPrefs::SetInt("Settings", 1);
  Load();
  auto* animator = GameObject::Find("SettingsPanel")->GetComponent<Animator>();
  PressButton("SettingsButton");
  EXPECT_FALSE(animator->GetBool("on-off"));
  EXPECT_EQ(PlayerPrefs::GetInt("Settings"), 0);
  PressButton("SettingsButton");
  EXPECT_TRUE(animator->GetBool("on-off"));
  EXPECT_EQ(PlayerPrefs::GetInt("Settings"), 1);
}

TEST_F(GameControllerTest, ANewNameCosts500AndAnEmptyFieldCostsNothing) {
  PlayerPrefs::SetInt("Coin", 700);
  Load();
  const std::string before = PlayerPrefs::GetString("PlayerName");
  ASSERT_TRUE(PressButton("SetNameButton"));  // the field is empty
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 700);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), before);

  // The balance of 700 pays for one name and leaves 200, which is too little for another.
  controller().playerNameText->text = "Zed";
  PressButton("SetNameButton");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Zed");
  EXPECT_EQ(Label("NameLabel").text, "Zed");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 200);
  EXPECT_EQ(Label("CoinText").text, "200");

  // Below 500 the next frame takes the button away.
  Frames(1);
  EXPECT_FALSE(PressButton("SetNameButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 200);
}

// The badge's text is the stored balance at once; the figure on screen counts to it, from
// whatever it showed when the balance changed (a purchase in the middle of a gift's count). A
// badge that appears later counts from the figure the badges showed.
TEST_F(GameControllerTest, TheCoinBadgeCountsToEachNewBalance) {
  PlayerPrefs::SetInt("Coin", 100);
  Load();
  const Text& badge = Label("CoinText");
  EXPECT_EQ(badge.text, "100");
  EXPECT_FALSE(badge.shown) << "the first balance shows at once";
  // The optional figure is set only while a badge is counting. Once it has settled the figure is
  // empty and the text itself is what the player sees.
  auto shown = [&badge] { return std::stoi(badge.shown.value_or(badge.text)); };
  // The cast rounds down, so the waits for a settled badge below run one frame more than this.
  // Half of it falls in the middle of a count, where the figure must lie strictly between the old
  // and the new balance.
  const int frames = static_cast<int>(CoinBalanceLabel::kCountSeconds / kFrame);
  Stored::Coin.Set(300);
  Frames(1);
  EXPECT_EQ(badge.text, "300");
  EXPECT_EQ(shown(), 100);
  int last = 100;
  for (int i = 0; i < frames / 2; ++i) {
    Frames(1);
    EXPECT_GE(shown(), last) << "a gain only counts up";
    last = shown();
  }
  EXPECT_GT(last, 100);
  EXPECT_LT(last, 300);
  Stored::Coin.Set(50);
  Frames(1);
  EXPECT_EQ(shown(), last) << "the new count starts where the figure stood";
  Frames(frames + 1);
  EXPECT_EQ(badge.text, "50");
  EXPECT_FALSE(badge.shown) << "settled on the balance";

  // The end card's badge appears with the match's pay and counts it from the figure shown.
  Stored::Coin.Set(140);
  Any(SceneName::EndPanel)->SetActive(true);
  Frames(1);
  const Text& endBadge = Label("EndCoinText");
  EXPECT_EQ(endBadge.text, "140");
  // The text already holds the new 140, while the figure starts at 50, where the other badge had
  // settled.
  EXPECT_EQ(std::stoi(endBadge.shown.value_or(endBadge.text)), 50);
  Frames(frames + 1);
  EXPECT_FALSE(endBadge.shown);
}

TEST_F(GameControllerTest, SpawnPutsEveryCharacterOnItsOwnSpawnPoint) {
  Load();
  // The fixture's points share the height 5 and differ only in x, from 0 to 8. A set drops
  // duplicates, so nine different values mean that no two characters share a point.
  std::set<float> xs;
  for (const auto& character : controller().characters) {
    EXPECT_EQ(character->transform().position().y, 5.0f);
    xs.insert(character->transform().position().x);
  }
  EXPECT_EQ(xs.size(), static_cast<size_t>(kCharacters));
}

// Where each character starts in scene 0 built afresh with `seed`.
std::vector<Vector3> SpawnedAt(uint64_t seed) {
  // The reset comes before the engine is built and again after the positions are read, so neither
  // an earlier test nor this scene leaves static state behind for the next one.
  ResetGameStatics();
  Engine engine{EngineOptions{.seed = seed, .physics = CreateBulletWorld}};
  engine.SetSceneBuilder(GameSceneBuilder({}));
  engine.LoadScene(0);
  // The characters are placed by the start routines, which run in the first frame, so reading the
  // positions before it would miss the shuffle.
  engine.Frame(1.0f / 60.0f);
  std::vector<Vector3> at;
  GameObject* holder = GameObject::Find("GameController");
  for (const auto& character : holder->GetComponent<GameController>()->characters) {
    at.push_back(character->transform().position());
  }
  ResetGameStatics();
  return at;
}

// Each scene builder shuffles with a generator of its own seeded from the engine's seed, so the
// spawn order of a seed does not depend on what ran earlier in the process.
TEST(GameControllerShuffleTest, TheSpawnOrderOfASeedIsTheSameWhateverRanBefore) {
  // Seed 9 runs between the two runs of seed 5. If the runs shared one generator, its draws would
  // shift the second order of seed 5.
  const std::vector<Vector3> first = SpawnedAt(5);
  ASSERT_EQ(first.size(), static_cast<size_t>(GameController::kCharacterCount));
  const std::vector<Vector3> other = SpawnedAt(9);
  EXPECT_NE(other, first);
  EXPECT_EQ(SpawnedAt(5), first);
}

TEST(GameControllerShuffleTest, ShuffleIsAPermutationAndMovesThings) {
  std::vector<int> items(50);
  for (int i = 0; i < 50; ++i) items[i] = i;
  std::vector<int> shuffled = items;
  // The fixed seed makes the check for a changed order repeatable. Sorting back to 0 to 49 then
  // proves that no item was lost or doubled.
  SystemRandom random(3);
  GameController::Shuffle(shuffled, random);
  EXPECT_NE(shuffled, items);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, items);
  std::vector<int> empty;
  GameController::Shuffle(empty, random);  // nothing to do, nothing to break
  EXPECT_TRUE(empty.empty());
}

}  // namespace
