/*
 * Checks what a bot sets up in its first frame and that it waits for the match to start. Bots made
 * by the fixture get their animal, skin, avatar and log line once Step has run a frame, so the
 * tests change skin lists before that and read results after it. GameController::gameStarted is
 * the shared switch that lets a bot run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bots/bot_fixture.h"
#include "platform/core/log.h"

namespace {
class BotStartTest : public BotFixture {
 protected:
  // The animal model the bot shows (the only active one), or -1.
  static int ShownAnimal(const Bot* bot) {
    // A second active model is reported but doesn't stop the loop, and the later one is returned.
    int shown = -1;
    GameObject* holder = bot->gameObject()->GetChild(0);
    for (int animal = 0; animal < 3; ++animal) {
      if (holder->GetChild(static_cast<size_t>(animal))->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two models shown";
        shown = animal;
      }
    }
    return shown;
  }
  // The path is fixed: model holder, animal, its second child, then that one's first child, which
  // carries the renderer.
  static const MaterialRef& Worn(const Bot* bot, int animal) {
    return bot->gameObject()->GetChild(0)->GetChild(static_cast<size_t>(animal))->GetChild(1)->GetChild(0)
        ->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
  }
};

TEST_F(BotStartTest, DressesAsOneAnimalWithItsSkinAndAvatarAndSaysSo) {
  LogCapture log;
  std::vector<Bot*> bots;
  for (int i = 0; i < 12; ++i) bots.push_back(MakeBot({3.0f * i, 5.0f, 0.0f}, 0.0f, -1, "Bot" + std::to_string(i)));
  Step();
  std::set<int> animals;
  for (Bot* bot : bots) {
    const int animal = ShownAnimal(bot);
    // Stops the test here at -1, which would otherwise become a huge child index below.
    ASSERT_GE(animal, 0);
    animals.insert(animal);
    const auto& skins = animal == 0 ? bot->bunnySkins : animal == 1 ? bot->catSkins : bot->bearSkins;
    EXPECT_NE(std::find(skins.begin(), skins.end(), Worn(bot, animal)), skins.end()) << "a skin of its own animal";
    EXPECT_EQ(bot->GetComponent<Animator>()->avatar(), animal);
    EXPECT_EQ(bot->activeCharacter(), bot->gameObject()->GetChild(0)->GetChild(static_cast<size_t>(animal)));

    ASSERT_NE(bot->level(), InteligenceLevel::None);
    const std::string line = Str(bot->name(), " ", InteligenceLevelName(bot->level()), "  ", bot->probability(), " ",
                                 TacticsName(bot->tactic()));
    EXPECT_EQ(log.Count(line), 1u) << line;
  }
  EXPECT_EQ(animals.size(), 3u) << "twelve bots, every animal drawn";
}

TEST_F(BotStartTest, AnAnimalWithoutSkinsKeepsItsOwnMaterial) {
  Bot* bot = MakeBot({0.0f, 5.0f, 0.0f}, 0.0f, kGenius);
  // Any of the three animals may be drawn, so all the lists must be empty before the first frame.
  bot->bunnySkins.clear();
  bot->catSkins.clear();
  bot->bearSkins.clear();
  LogCapture log;
  Step();
  const int animal = ShownAnimal(bot);
  ASSERT_GE(animal, 0);
  EXPECT_EQ(Worn(bot, animal)->name(), "own");
  EXPECT_TRUE(log.Contains("no skins for animal"));
}

TEST_F(BotStartTest, StandsStillUntilTheMatchStartsWhileItsTilesStillFade) {
  GameObject* tile = Tile({0.0f, 0.0f, 0.0f});
  // One tile spacing ahead (the square root of 3), so that the bot has floor in front of it when
  // it runs.
  Tile({0.0f, 0.0f, 1.7320508f});
  Bot* bot = MakeBot({0.0f, 0.0f, 0.0f}, 0.0f, kGenius);
  Step(30);
  const Vector3 waiting = bot->transform().position();
  EXPECT_EQ(tile->tag(), "Ex");
  ASSERT_EQ(bot->fadeTimes().size(), 1u);
  EXPECT_GT(bot->fadeTimes()[0], 0.3f);
  EXPECT_NEAR(waiting.z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Heading(bot), 0.0f);

  GameController::gameStarted = true;
  Step(6);
  // Six frames at full speed, measured from where it waited, so any delay or turn at the start
  // would show.
  EXPECT_NEAR(bot->transform().position().z - waiting.z, 6 * kFrame * bot->speed, 1e-3f) << "runs straight ahead";
}
}  // namespace
