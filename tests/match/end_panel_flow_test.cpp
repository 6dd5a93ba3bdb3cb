// From the end panel to the next match through the ad manager and the development ad SDK.
#include <gtest/gtest.h>

#include "match/match_scene_fixture.h"
#include "match/scene_names.h"
#include "match/standings.h"

namespace {

class EndPanelFlowTest : public MatchSceneTest {
 protected:
  // A match that has just ended: the end panel is up.
  void EndMatch() {
    Load();
    Frames(2);  // the ads finish loading
    ui_.match.endPanel->SetActive(true);
  }
  // Frames until the scene has been reloaded (at most `limit`).
  bool FramesUntilReload(int limit = 10) {
    const int loads = engine_.sceneLoads();
    for (int i = 0; i < limit && engine_.sceneLoads() == loads; ++i) engine_.Frame(kFrame);
    return engine_.sceneLoads() > loads;
  }
};

TEST_F(EndPanelFlowTest, NoThanksShowsTheInterstitialFrozenThenPlaysTheNextLevel) {
  PlayerPrefs::SetInt("Level", 2);
  PlayerPrefs::SetInt("Coin", 40);
  EndMatch();
  ASSERT_TRUE(PressButton(SceneName::NextLevel));
  EXPECT_EQ(engine_.timeScale(), 0.0f);  // on screen
  EXPECT_EQ(AdSdk::active().shownCount(), 1);
  ASSERT_TRUE(FramesUntilReload());
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
  engine_.Frame(kFrame);
  EXPECT_EQ(ActiveLevels(), std::vector<int>{3});
}

TEST_F(EndPanelFlowTest, DoubleCoinsAddsTwiceTheMatchTotalThenPlaysTheNextLevel) {
  PlayerPrefs::SetInt("Coin", 100);
  Standings::matchTotal = 15;
  EndMatch();
  ASSERT_TRUE(PressButton(SceneName::RewardAd));
  ASSERT_TRUE(FramesUntilReload());
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 130);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
}

TEST_F(EndPanelFlowTest, GiftAddsTwoHundredAndStaysInTheScene) {
  PlayerPrefs::SetInt("Coin", 1);
  Load();
  Frames(2);
  ASSERT_TRUE(PressButton("GiftButton"));
  EXPECT_FALSE(FramesUntilReload(5));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 201);
  EXPECT_EQ(Label("CoinText").text, "201");
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 0);
}

TEST_F(EndPanelFlowTest, WithNoAdReadyTheButtonDoesNothing) {
  Load();  // the first loads are still on their way
  PressButton(SceneName::NextLevel);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(AdSdk::active().shownCount(), 0);
  EXPECT_FALSE(FramesUntilReload(5));
}

TEST_F(EndPanelFlowTest, TheFirstAdManagerOutlivesReloadsAndCopiesRemoveThemselves) {
  EndMatch();
  MaxManager* first = MaxManager::_instance.get();
  ASSERT_NE(first, nullptr);
  for (int match = 0; match < 3; ++match) {
    ui_.match.endPanel->SetActive(true);
    ASSERT_TRUE(PressButton(SceneName::NextLevel)) << match;
    ASSERT_TRUE(FramesUntilReload()) << match;
    Frames(3);
    EXPECT_EQ(MaxManager::_instance.get(), first);
    int managers = 0;
    engine_.ForEachObject([&](GameObject& o) { managers += o.GetComponent<MaxManager>() ? 1 : 0; });
    EXPECT_EQ(managers, 1);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 3);
}

}  // namespace
