/*
 * Checks how a match result is worked out and shown: the finishing time as text, the places handed
 * out on elimination, the coins paid for a place and the labels of the end panel. The first test
 * needs no scene. The others load the match scene and work on static match state and stored coins,
 * so each step builds on the ones before it.
 */
#include "match/standings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match/match_scene_fixture.h"

namespace {

TEST(StandingsTest, FinishingTimeIsZeroFilledMinutesAndSeconds) {
  // Seconds are cut, not rounded, so 59.99 stays at 00:59, and minutes may pass two digits.
  // Negative, NaN and infinite times read as zero.
  const struct {
    float timer;
    const char* text;
  } cases[] = {
      {0.0f, "00:00"},      {59.99f, "00:59"},   {60.0f, "01:00"},
      {65.7f, "01:05"},     {599.5f, "09:59"},   {6000.0f, "100:00"},
      {-3.0f, "00:00"},     {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {std::numeric_limits<float>::infinity(), "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Standings::FinishingTimeText(c.timer), c.text) << c.timer;
  // A huge clock stays a number rather than overflowing.
  EXPECT_EQ(Standings::FinishingTimeText(1e30f).find('-'), std::string::npos);
}

using StandingsSceneTest = MatchSceneTest;

// Places count down from 9 in order of elimination; each elimination is recorded once.
TEST_F(StandingsSceneTest, PlacesCountDownFromNineAndTheBonusGoesToTheStore) {
  Load();
  PlayerPrefs::SetInt("Coin", 5);
  EXPECT_EQ(Standings::TakePlace("Ann", false), 9);
  EXPECT_EQ(Standings::TakePlace("Ben", false), 8);
  const int place = Standings::TakePlace("Me", true);
  EXPECT_EQ(place, 7);
  EXPECT_EQ(GameController::statsCounter, 6);
  // AddCoins returns the new balance: place 7 is worth 30, and 5 + 30 = 35.
  EXPECT_EQ(Standings::AddCoins(Standings::PlaceBonus(place)), 35);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 35);
  ASSERT_EQ(Standings::eliminations.size(), 3u);
  EXPECT_EQ(Standings::eliminations[2].name, "Me");
  EXPECT_TRUE(Standings::eliminations[2].isPlayer);
  EXPECT_EQ(Standings::eliminations[0].place, 9);
}

TEST_F(StandingsSceneTest, WritingTheTimeEndsTheClockAndFillsTheEndPanel) {
  Load();
  GameController::gameStarted = true;
  Standings::WriteTimeText(125.4f);
  EXPECT_FALSE(GameController::gameStarted);
  EXPECT_EQ(Label("TimeText").text, "02:05");
  Frames(10);
  EXPECT_EQ(GameController::timer, 0.0f);  // the clock stands still

  MatchUi ui = ui_.match;
  Standings::matchCoins = 7;
  // The total joins the bonus to the coins collected in the match, 80 + 7 = 87.
  EXPECT_EQ(Standings::WriteCoinSummary(ui, 80), 87);
  EXPECT_EQ(ui.bonusCoinText->text, "80");
  EXPECT_EQ(ui.collectedCoinText->text, "7");
  EXPECT_EQ(ui.totalCoinText->text, "87");
  Standings::ShowEndPanel(ui);
  EXPECT_FALSE(ui.inGamePanel->activeSelf());
  EXPECT_TRUE(ui.endPanel->activeSelf());

  // Labels and panels that are not wired are skipped.
  Standings::ShowEndPanel(MatchUi{});
  Standings::WriteCoinSummary(MatchUi{}, 10);
}

}  // namespace
