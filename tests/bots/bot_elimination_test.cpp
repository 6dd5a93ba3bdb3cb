#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "bots/bot_fixture.h"
#include "bots/leftover_tiles.h"
#include "floor/tile_fade.h"
#include "match/standings.h"
#include "platform/render/mesh_renderer.h"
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
    PlayerMove::collectedCoin = 12;  // earlier matches' coins count for nothing here
    Standings::matchCoins = 7;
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
      EXPECT_EQ(Standings::matchTotal, 97);  // the total the double-coin reward doubles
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

// The bot goes at once; the tiles it was breaking go on breaking with the steps and timing the
// bot kept, frame for frame: a second bot that claimed the same kind of tiles at the same
// moments and stays in play is the yardstick. Two tiles claimed in one frame leave play one
// frame apart (the second moves into the first's slot and waits for the next frame), and a tile
// already sinking waits out what was left of its second, not a new one.
TEST_F(BotEliminationTest, TheTilesItWasBreakingBreakAsTheyWouldHaveWithTheBot) {
  engine.CreateGameObject("LeftoverTiles")->AddComponent<LeftoverTiles>();  // as the scene has it
  Bot* fallen = WiredBot("Rascal");
  Bot* yardstick = MakeBot({30.0f, 5.0f, 0.0f}, 0.0f, kGenius, "Yardstick");
  for (Bot* bot : {fallen, yardstick}) bot->GetComponent<Rigidbody>()->SetKinematic(true);
  struct Pair {
    Handle<GameObject> fallen, yardstick;
  };
  auto tiles = [&](float x) { return Pair{Tile({x, 0.0f, 10.0f}), Tile({x, 0.0f, 20.0f})}; };
  const Pair sinking = tiles(10.0f), first = tiles(12.0f), second = tiles(14.0f);
  Step();
  Touch(fallen, sinking.fallen.get());
  Touch(yardstick, sinking.yardstick.get());
  Step(80);  // 1.33 s: out of play and sinking
  for (const Pair* p : {&first, &second}) {
    Touch(fallen, p->fallen.get());
    Touch(yardstick, p->yardstick.get());
  }
  Step(30);  // 0.5 s into their fading
  ASSERT_EQ(fallen->sinkingTiles().size(), 1u);
  ASSERT_EQ(fallen->claimedTiles().size(), 2u);
  IntoLava(fallen);

  int frames = 0;
  int mismatches = 0;
  while ((sinking.yardstick || first.yardstick || second.yardstick) && frames < 200) {
    Step();
    ++frames;
    for (const Pair* p : {&sinking, &first, &second}) {
      if (static_cast<bool>(p->fallen) != static_cast<bool>(p->yardstick)) {
        ++mismatches;
        continue;
      }
      if (!p->fallen) continue;
      const Vector3 a = p->fallen->transform().position(), b = p->yardstick->transform().position();
      const Color ca = p->fallen->GetComponent<MeshRenderer>()->material().color();
      const Color cb = p->yardstick->GetComponent<MeshRenderer>()->material().color();
      mismatches += (std::abs(a.y - b.y) > 1e-5f || ca != cb || p->fallen->tag() != p->yardstick->tag()) ? 1 : 0;
    }
  }
  ASSERT_EQ(GameObject::FindGameObjectsWithTag("Bot").size(), 1u);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(mismatches, 0);
  EXPECT_FALSE(sinking.fallen || first.fallen || second.fallen);
  EXPECT_TRUE(GameObject::Find("LeftoverTiles")->GetComponent<LeftoverTiles>()->claimedTiles().empty());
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
