// The ad manager against the development ad SDK: what each placement pays and reports, what a
// failed or cut-short ad does not, the shared back-off, and the time scale on every path.
#include <gtest/gtest.h>

#include <limits>

#include "ads/ads_fixture.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace {

struct PlacementCase {
  const char* placement;
  bool rewarded;
  int coinsPerAd;  // with a match total of 35 and 1000 coins before
  bool nextLevel;
  const char* event;         // the flow's first event, none for a placement that pays nothing
  const char* countedEvent;  // the second, before the count
  const IntKey* counter;
};

const PlacementCase kPlacements[] = {
    {"Gift", true, 200, false, "MainMenuRewardGold", "Gold_Reward_MainMenu", &Stored::Gold_Reward_MainMenu},
    {"2xCoin", true, 70, true, "ContinueButtonRewardAD", "ContinueButtonRewardAD", &Stored::ContinueButtonRewardAD},
    {"Nothanks", false, 0, true, "INTER_120", "INTER_120_PP_", &Stored::INTER_MainMenu},
    {"Elsewhere", true, 0, false, nullptr, nullptr, nullptr},
    {"Elsewhere", false, 0, false, nullptr, nullptr, nullptr},
};

void Request(MaxManager& ads, bool rewarded, const std::string& placement) {
  if (rewarded) {
    ads.ShowRewarded(placement);
  } else {
    ads.ShowInter(placement);
  }
}

TEST_F(AdsTest, EachPlacementPaysAndReportsWithTheCountAfterTheIncrement) {
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(std::string(c.placement) + (c.rewarded ? " rewarded" : " interstitial"));
    ResetGameStatics();
    Start();
    Stored::Coin.Set(1000);
    Standings::matchTotal = 35;
    std::vector<std::string> expected;
    for (int n = 1; n <= 2; ++n) {
      GameController::NextlevelIsOkay = false;
      Request(ads(), c.rewarded, c.placement);
      EXPECT_EQ(engine_.timeScale(), 0.0f) << "frozen while the ad is up";
      EXPECT_TRUE(ads().adOnScreen());
      Frames(1);  // watched at once; its notices arrive with this frame's delivery
      EXPECT_EQ(engine_.timeScale(), 1.0f);
      EXPECT_FALSE(ads().adOnScreen());
      EXPECT_EQ(Stored::Coin.Get(), 1000 + n * c.coinsPerAd);
      EXPECT_EQ(GameController::NextlevelIsOkay, c.nextLevel);
      if (c.event) {
        expected.push_back(c.event);
        expected.push_back(c.countedEvent + std::to_string(n));
        EXPECT_EQ(c.counter->Get(), n);
      }
      EXPECT_EQ(Events(), expected);
      Frames(1);  // the next ad loads
    }
  }
}

TEST_F(AdsTest, NoAdWatchedToTheEndPaysOrReportsNothing) {
  struct Case {
    const char* what;
    DevAdOptions faults;
    int framesBeforeRequest;  // 0: before the first load has arrived
  } cases[] = {
      {"not ready", {}, 0},
      {"failed to display", {.failDisplays = 4}, 2},
      {"closed early", {.closeEarly = 4}, 2},
  };
  for (const Case& c : cases) {
    for (const char* placement : {"Gift", "2xCoin", "Nothanks"}) {
      // An interstitial closed early is simply dismissed, which is its end: the game cannot tell.
      if (c.faults.closeEarly > 0 && std::string(placement) == "Nothanks") continue;
      SCOPED_TRACE(std::string(c.what) + " " + placement);
      ResetGameStatics();
      SdkSettings settings = SdkSettings::Development();
      settings.devAds = c.faults;
      records_ = InstallDevelopmentSdks(settings, DevAdDisplay::Instant);
      engine_.LoadScene(0);
      Frames(c.framesBeforeRequest);
      Stored::Coin.Set(10);
      Standings::matchTotal = 35;
      Request(ads(), std::string(placement) != "Nothanks", placement);
      Frames(2);
      EXPECT_EQ(engine_.timeScale(), 1.0f);
      EXPECT_FALSE(ads().adOnScreen());
      // Not ready: nothing at all happens; otherwise the sound stopped for the ad stays stopped.
      EXPECT_EQ(Music().isPlaying(), c.framesBeforeRequest == 0);
      EXPECT_EQ(Stored::Coin.Get(), 10);
      EXPECT_FALSE(GameController::NextlevelIsOkay);
      EXPECT_TRUE(Events().empty());
      EXPECT_EQ(Stored::Gold_Reward_MainMenu.Get() + Stored::ContinueButtonRewardAD.Get() + Stored::INTER_MainMenu.Get(), 0);
    }
  }
}

// Every failure of either kind doubles the wait, up to 64 s; a load of either kind that
// succeeds starts the count again.
TEST_F(AdsTest, FailedLoadsBackOffTogetherAndEitherSuccessResetsTheWait) {
  LogCapture log;
  Start({.failLoads = 9});
  // Both first loads failed: the interstitial waits 2 s, the rewarded 4 s, and so on while
  // the failures go on.
  Seconds(300);
  std::vector<std::string> waits;
  for (const LogLine& line : log.lines()) {
    const auto at = line.text.find("next try in ");
    if (at != std::string::npos) waits.push_back(line.text.substr(at + 12));
  }
  const std::vector<std::string> expected = {"2 s", "4 s", "8 s", "16 s", "32 s", "64 s", "64 s", "64 s", "64 s"};
  EXPECT_EQ(waits, expected);
  EXPECT_EQ(ads().retryAttempts(), 0) << "the tenth load succeeded";

  // The times of the loads in the record show the same waits, in real seconds of play.
  std::vector<double> loads;
  for (const std::string& line : records_.ads->lines()) {
    const auto json = nlohmann::json::parse(line);
    if (json["call"] == "load" && !json.contains("ignored")) loads.push_back(json["time"].get<double>());
  }
  ASSERT_GE(loads.size(), 4u);
  EXPECT_NEAR(loads[2] - loads[0], 2.0, 0.05) << "interstitial after the first failure";
  EXPECT_NEAR(loads[3] - loads[1], 4.0, 0.05) << "rewarded after the second";
}

TEST_F(AdsTest, ASuccessOfTheOtherKindResetsTheSharedCount) {
  LogCapture log;
  // Interstitial fails (2 s), rewarded fails (4 s), interstitial fails again at 2 s (8 s);
  // the rewarded load at 4 s succeeds while the interstitial still waits.
  Start({.failLoads = 3});
  Seconds(3);
  EXPECT_EQ(ads().retryAttempts(), 3);
  Seconds(2);
  EXPECT_EQ(ads().retryAttempts(), 0);
  EXPECT_TRUE(AdSdk::active().IsReady(AdKind::Rewarded, MaxManager::rewardedAdUnitId));
  EXPECT_FALSE(AdSdk::active().IsReady(AdKind::Interstitial, MaxManager::interstitialAdUnitId));
  Seconds(6);
  EXPECT_TRUE(AdSdk::active().IsReady(AdKind::Interstitial, MaxManager::interstitialAdUnitId));
}

// On screen the ad counts down in real time while the game's time stands still; its close
// control ends it. The reward comes only once it has run to the end, and the game stays frozen
// until the ad is closed.
TEST_F(AdsTest, APanelAdCountsDownInRealTimeAndPaysOnlyWhenWatchedToTheEnd) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched to the end" : "closed early");
    ResetGameStatics();
    Start({.seconds = 3}, DevAdDisplay::Panel);
    Stored::Coin.Set(5);
    ads().ShowRewarded("Gift");
    Seconds(1.2f);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(GameObject::Find("AdCountdown")->GetComponent<Text>()->text, "Reward in 2 s");
    EXPECT_EQ(engine_.timeScale(), 0.0f);
    EXPECT_FALSE(Music().isPlaying());
    if (watched) {
      Seconds(2.5f);
      EXPECT_EQ(Stored::Coin.Get(), 205) << "paid as the countdown ends";
      EXPECT_EQ(engine_.timeScale(), 0.0f) << "still on screen";
    }
    ASSERT_TRUE(PressButton(DevAdPanel::kCloseButton));
    Frames(2);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(engine_.timeScale(), 1.0f);
    EXPECT_EQ(Stored::Coin.Get(), watched ? 205 : 5);
    EXPECT_EQ(Music().isPlaying(), watched) << "the sound stays stopped after an ad that paid nothing";
    EXPECT_EQ(Events().size(), watched ? 2u : 0u);
  }
}

// One ad at a time: requests while one is up are refused, so the placement of the ad on screen
// is the one that pays, once.
TEST_F(AdsTest, RequestsWhileAnAdIsUpAreRefused) {
  Start({.seconds = 2}, DevAdDisplay::Panel);
  Stored::Coin.Set(0);
  Standings::matchTotal = 50;
  ads().ShowRewarded("Gift");
  Frames(1);
  ads().ShowRewarded("2xCoin");
  ads().ShowInter("Nothanks");
  EXPECT_EQ(MaxManager::currentreward, "Gift");
  EXPECT_EQ(AdSdk::active().shownCount(), 1);
  Seconds(2.5f);
  PressButton(DevAdPanel::kCloseButton);
  Frames(3);
  EXPECT_EQ(Stored::Coin.Get(), 200);
  EXPECT_FALSE(GameController::NextlevelIsOkay);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  EXPECT_EQ(Stored::Gold_Reward_MainMenu.Get(), 1);
}

// A scene reload while an ad is up keeps the first manager and the ad on screen; closing it
// pays once, asks for one level advance, and brings the time back.
TEST_F(AdsTest, AReloadWhileAnAdIsUpChangesNothingAboutItsEnd) {
  Start({.seconds = 2}, DevAdDisplay::Panel);
  MaxManager* first = &ads();
  Stored::Coin.Set(0);
  Standings::matchTotal = 40;
  ads().ShowRewarded("2xCoin");
  Frames(1);
  engine_.LoadScene(0);
  Frames(3);
  EXPECT_EQ(&ads(), first);
  int managers = 0;
  engine_.ForEachObject([&](GameObject& o) { managers += o.GetComponent<MaxManager>() ? 1 : 0; });
  EXPECT_EQ(managers, 1);
  ASSERT_NE(Panel(), nullptr) << "the ad stays on screen";
  EXPECT_EQ(engine_.timeScale(), 0.0f);
  Seconds(2.0f);
  EXPECT_FALSE(GameController::NextlevelIsOkay) << "the level moves on once the ad has closed";
  PressButton(DevAdPanel::kCloseButton);
  Frames(1);
  EXPECT_EQ(Stored::Coin.Get(), 80);
  EXPECT_TRUE(GameController::NextlevelIsOkay);
  EXPECT_EQ(engine_.timeScale(), 1.0f);
  GameController::NextlevelIsOkay = false;
  Frames(3);
  EXPECT_FALSE(GameController::NextlevelIsOkay) << "asked once";
  EXPECT_EQ(Stored::ContinueButtonRewardAD.Get(), 1);
}

// "Coin" never wraps: a reward at the top of the 32-bit range stops at the largest value.
TEST_F(AdsTest, RewardsAtTheTopOfTheRangeStopAtTheLargestBalance) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* placement;
    int coins;
    int totally;
  } cases[] = {{"Gift", kMax - 50, 0}, {"2xCoin", kMax - 50, 40}, {"2xCoin", 7, kMax}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + " " + std::to_string(c.coins));
    Stored::Coin.Set(c.coins);
    Standings::matchTotal = c.totally;
    ads().ShowRewarded(c.placement);
    Frames(2);
    EXPECT_EQ(Stored::Coin.Get(), kMax);
  }
}

TEST_F(AdsTest, TheAnalyticsStartOnceAndTheAttributionConnectsOnStartAndResume) {
  Start();
  EXPECT_EQ(Calls(*records_.analytics, "initialize", "sdk"), std::vector<std::string>{"analytics"});
  EXPECT_EQ(Connects(), 2u) << "twice per connect";
  engine_.SendApplicationPause(true);
  EXPECT_EQ(Connects(), 2u) << "nothing on pause";
  engine_.SendApplicationPause(false);
  EXPECT_EQ(Connects(), 4u);
  engine_.LoadScene(0);  // a new match: the attribution connects again, the analytics stay
  Frames(2);
  EXPECT_EQ(Connects(), 6u);
  EXPECT_EQ(Calls(*records_.analytics, "initialize", "sdk").size(), 1u);
}

}  // namespace
