#include <gtest/gtest.h>

#include <regex>

#include "bots/bot_fixture.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "player/player_move.h"

namespace {
class BotEliminationTest : public BotFixture {
 protected:
  void SetUp() override {
    BotFixture::SetUp();
    GameObject* holder = engine.CreateGameObject("GameController");
    controller = holder->AddComponent<GameController>();
    controller->SetEnabled(false);  // only its time label is used here
    controller->timeText = Label("timeText");
    ui = MakeMatchUi(engine, "-");
    player = engine.CreateGameObject("Player");
    player->SetTag("Player");
    player->AddComponent<CapsuleCollider>();
    lava = Trigger({0.0f, -20.0f, 0.0f}, "Lava");
  }

  Text* Label(const std::string& name) {
    auto* text = engine.CreateGameObject(name)->AddComponent<Text>();
    text->text = "-";
    return text;
  }

  Bot* WiredBot(const std::string& name) {
    Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius, name);
    bot->ui = ui;
    bot->player = player;
    return bot;
  }

  void IntoLava(Bot* bot) { bot->OnTriggerEnter(*lava->GetComponent<Collider>()); }

  GameController* controller = nullptr;
  MatchUi ui;
  GameObject* player = nullptr;
  GameObject* lava = nullptr;
};

TEST_F(BotEliminationTest, FirstToFallTakesPlaceNineOnce) {
  Bot* bot = WiredBot("Rascal");
  Handle<GameObject> handle = bot->gameObject();
  Step();
  GameController::gameStarted = true;
  LogCapture log;
  IntoLava(bot);
  IntoLava(bot);  // a second contact in the same step counts for nothing

  EXPECT_EQ(GameController::statsCounter, 8);
  ASSERT_EQ(GameController::stats.size(), 1u);
  EXPECT_EQ(ui.statText->text, "9");
  ASSERT_EQ(Standings::eliminations.size(), 1u);
  EXPECT_EQ(Standings::eliminations[0].name, "Rascal");
  EXPECT_EQ(Standings::eliminations[0].place, 9);
  EXPECT_TRUE(bot->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(bot->GetComponent<CapsuleCollider>()->enabled());
  EXPECT_EQ(log.Count("Rascal Genius "), 1u);
  const std::regex line("Rascal Genius [0-9.e+-]+");
  bool found = false;
  for (const auto& l : log.lines()) found = found || std::regex_match(l.text, line);
  EXPECT_TRUE(found) << "elimination line: name, level, seconds since start";
  EXPECT_TRUE(GameController::gameStarted) << "the match goes on";
  EXPECT_FALSE(ui.endPanel->activeSelf());

  Step();
  EXPECT_FALSE(handle) << "the bot is gone at the end of the frame";
}

TEST_F(BotEliminationTest, LastBotFallingLeavesThePlayerTheWinner) {
  const struct {
    const char* what;
    bool playerCollider;
    bool playerExists;
    bool wins;
  } cases[] = {
      {"player standing", true, true, true},
      {"player frozen in the lava", false, true, false},
      {"player gone", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGameStatics();
    PlayerPrefs::SetInt("Coin", 40);
    PlayerMove::collectedCoin = 7;
    ui.statsText->text = "-";
    ui.inGamePanel->SetActive(true);
    ui.endPanel->SetActive(false);
    Bot* bot = WiredBot("Last");
    if (!c.playerExists) bot->player = nullptr;
    player->GetComponent<CapsuleCollider>()->SetEnabled(c.playerCollider);
    Step();
    GameController::gameStarted = true;
    GameController::statsCounter = 2;
    GameController::timer = 65.7f;
    IntoLava(bot);
    Step();

    EXPECT_EQ(GameController::statsCounter, 1);
    if (c.wins) {
      EXPECT_EQ(ui.statsText->text, "YOU ARE #1!");
      EXPECT_EQ(ui.statText->text, "1");
      EXPECT_EQ(ui.statText2->text, "1");
      EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 130);
      EXPECT_EQ(ui.bonusCoinText->text, "90");
      EXPECT_EQ(ui.collectedCoinText->text, "7");
      EXPECT_EQ(ui.totalCoinText->text, "97");
      EXPECT_EQ(controller->timeText->text, "01:05");
      EXPECT_FALSE(GameController::gameStarted);
      EXPECT_FALSE(ui.inGamePanel->activeSelf());
      EXPECT_TRUE(ui.endPanel->activeSelf());
    } else {
      EXPECT_EQ(ui.statsText->text, "-");
      EXPECT_EQ(ui.statText->text, "2");
      EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
      EXPECT_TRUE(GameController::gameStarted);
      EXPECT_FALSE(ui.endPanel->activeSelf());
    }
    player->GetComponent<CapsuleCollider>()->SetEnabled(true);
  }
}

// The bot goes at once; the tiles it was breaking go on breaking, so nobody is left standing on
// a claimed tile that never leaves.
TEST_F(BotEliminationTest, TheTilesItWasBreakingStillBreakAfterItsFall) {
  Bot* bot = WiredBot("Rascal");
  const Handle<GameObject> sinking = Tile({10.0f, 0.0f, 0.0f});
  const Handle<GameObject> fading = Tile({20.0f, 0.0f, 0.0f});
  Step();
  Touch(bot, sinking.get());
  Step(75);  // 1.25 s: out of play and sinking
  Touch(bot, fading.get());
  Step(30);  // 0.5 s into its fading
  ASSERT_EQ(bot->sinkingTiles().size(), 1u);
  ASSERT_EQ(bot->claimedTiles().size(), 1u);
  IntoLava(bot);
  Step();
  ASSERT_EQ(GameObject::FindGameObjectsWithTag("Bot").size(), 0u);
  ASSERT_NE(GameObject::Find("LeftoverTiles"), nullptr);

  const float y = fading->transform().position().y;
  Step(40);  // 0.67 s more: just before the break
  EXPECT_FLOAT_EQ(fading->transform().position().y, y) << "still in play";
  EXPECT_EQ(fading->tag(), "Ex") << "still claimed";
  int frames = 40;
  while ((sinking || fading) && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_FALSE(sinking);
  EXPECT_FALSE(fading);
  EXPECT_NEAR(frames, 42 + 60, 2) << "out of play on time, then a second of sinking";
  Step();
  EXPECT_EQ(GameObject::Find("LeftoverTiles"), nullptr) << "gone with its last tile";
}

TEST_F(BotEliminationTest, FallsAfterTheEndStillCountButDeclareNothing) {
  Bot* first = WiredBot("A");
  Bot* second = WiredBot("B");
  Step();
  GameController::statsCounter = 2;
  IntoLava(first);   // the player wins
  IntoLava(second);  // still falling after the end
  EXPECT_EQ(GameController::statsCounter, 0);
  EXPECT_EQ(ui.statText->text, "1");
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 90) << "the win is paid once";
}
}  // namespace
