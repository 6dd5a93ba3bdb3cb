/*
 * Checks how bots get their names, first through the static helpers that split a name list and
 * draw from it, then through tag components in a running engine. The helper tests replace the
 * random source with a script, so each draw and its range is known in advance. The component tests
 * build characters with a tag and a label below them, run a frame or two so that the naming
 * happens, and compare object names with label texts. There the draws are random, so they check
 * either lists with one possible result or the set of names allowed.
 */
#include "match/name_tag.h"

#include <gtest/gtest.h>

#include <deque>
#include <regex>

#include "content/game_statics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_backend.h"
#include "platform/prefs/player_prefs.h"

namespace {
// Hands out prepared draws in order, and checks each is asked for the range it is meant for.
struct ScriptedDraw {
  // The range the code must ask for, and the value it gets back.
  struct Step {
    int low, high, value;
  };
  std::deque<Step> steps;
  // The returned function holds a pointer to this object, so the script must outlive it and must
  // not be moved while it is in use.
  NameTag::Draw draw() {
    return [this](int low, int high) {
      EXPECT_FALSE(steps.empty()) << "an extra draw";
      // The failure above does not stop the test, and front() on an empty deque is undefined, so
      // an extra draw gets the low bound instead.
      if (steps.empty()) return low;
      const Step s = steps.front();
      steps.pop_front();
      EXPECT_EQ(low, s.low);
      EXPECT_EQ(high, s.high);
      return s.value;
    };
  }
};

TEST(NameTagDrawTest, NamesComeFromEvenLinesOrAreMadeUp) {
  const std::vector<std::string> three{"Ann", "Ben", "Cid"};
  // The first draw picks a line from 0 up to the line count. An even index takes that line if it
  // has text; an odd index or a blank line leads to a second draw for the number after "Player".
  // If that gives the player's own name, one more draw is made and its result is kept even when it
  // is the same again, so there is no endless loop.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string playerName;
    std::deque<ScriptedDraw::Step> draws;
    std::string expected;
  } cases[] = {
      {"one line", {"Solo"}, "", {{0, 1, 0}}, "Solo"},
      {"even line", three, "", {{0, 3, 2}}, "Cid"},
      {"odd line", three, "", {{0, 3, 1}, {1000, 9999, 4321}}, "Player4321"},
      {"player's own name", three, "Player4321", {{0, 3, 1}, {1000, 9999, 4321}, {1000, 9999, 1234}}, "Player1234"},
      {"second draw repeats it", three, "Player4321", {{0, 3, 1}, {1000, 9999, 4321}, {1000, 9999, 4321}},
       "Player4321"},
      {"blank line", {"Ann", "Ben", " "}, "", {{0, 3, 2}, {1000, 9999, 1000}}, "Player1000"},
      {"empty line", {"Ann", "Ben", ""}, "", {{0, 3, 2}, {1000, 9999, 9998}}, "Player9998"},
  };
  for (const auto& c : cases) {
    // The script gets its own copy of the steps, because drawing removes them.
    ScriptedDraw script{c.draws};
    EXPECT_EQ(NameTag::DrawBotName(c.lines, c.playerName, script.draw()), c.expected) << c.what;
    // Leftover steps would mean a draw was skipped, which a correct name alone would not show.
    EXPECT_TRUE(script.steps.empty()) << c.what << ": draws left over";
  }
}

TEST(NameTagDrawTest, LinesSplitAtLineFeedsWithoutCarriageReturns) {
  using Lines = std::vector<std::string>;
  // A final line feed yields one more, empty line, and empty text still yields one line, so a draw
  // over these results has at least one index to pick.
  EXPECT_EQ(NameTag::SplitLines("Ann\r\nBen\nCid\n"), (Lines{"Ann", "Ben", "Cid", ""}));
  EXPECT_EQ(NameTag::SplitLines("Ann\n\nBen"), (Lines{"Ann", "", "Ben"}));
  EXPECT_EQ(NameTag::SplitLines("Solo"), (Lines{"Solo"}));
  EXPECT_EQ(NameTag::SplitLines(""), (Lines{""}));
}

class NameTagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    // Stored after the reset, so that nothing the reset does can drop it.
    PlayerPrefs::SetString("PlayerName", "Player5555");
  }
  void TearDown() override {
    ResetGameStatics();
  }

  GameObject* Character(const std::string& name, const std::string& tag) {
    GameObject* c = engine.CreateGameObject(name);
    c->SetTag(tag);
    // The characters are turned on purpose: a label that simply followed its parent would be found
    // out by the direction check.
    c->transform().SetEulerAngles({0.0f, 70.0f, 0.0f});
    return c;
  }
  // A tag above `character` with a label child reading "label".
  NameTag* Tag(GameObject* character, const std::string& names) {
    GameObject* holder = engine.CreateGameObject("NameTag", character);
    // The label has to be the holder's first child, since LabelOf reads child 0.
    engine.CreateGameObject("Label", holder)->AddComponent<Text>()->text = "label";
    auto* tag = holder->AddComponent<NameTag>();
    // Set before the first frame runs, which is when the names are given out.
    tag->nameList = names;
    return tag;
  }
  static std::string LabelOf(NameTag* tag) { return tag->gameObject()->GetChild(0)->GetComponent<Text>()->text; }

  Engine engine{EngineOptions{.seed = 3, .physics = CreateBulletWorld}};
};

TEST_F(NameTagTest, OneLineListNamesEveryBotAfterItsLine) {
  std::vector<GameObject*> bots;
  std::vector<NameTag*> tags;
  for (int i = 0; i < 4; ++i) {
    bots.push_back(Character("Bot" + std::to_string(i), "Bot"));
    // With a single line the draw can only return index 0, so the result does not depend on the
    // seed. Several bots may share a name.
    tags.push_back(Tag(bots.back(), "Zed"));
  }
  engine.Frame(1 / 60.0f);
  for (size_t i = 0; i < bots.size(); ++i) {
    EXPECT_EQ(bots[i]->name(), "Zed");
    EXPECT_EQ(LabelOf(tags[i]), "Zed");
  }
}

TEST_F(NameTagTest, EveryLabelShowsItsCharactersFinalName) {
  std::vector<std::pair<GameObject*, NameTag*>> tagged;
  for (int i = 0; i < 8; ++i) {
    GameObject* bot = Character("Bot" + std::to_string(i), "Bot");
    // The final line feed makes six lines, indexes 0 to 5. Ann, Cid and Eve sit at 0, 2 and 4,
    // while Ben, Dot and the empty line sit at odd indexes.
    tagged.emplace_back(bot, Tag(bot, "Ann\nBen\nCid\nDot\nEve\n"));
  }
  GameObject* player = Character("Player", "Player");
  NameTag* playerTag = Tag(player, "Ann\n");
  // Here the player's text is the label of its own tag, so it must end up with the stored name and
  // not one from the list.
  playerTag->playerText = player->GetChild(0)->GetChild(0)->GetComponent<Text>();
  engine.Frame(1 / 60.0f);
  engine.Frame(1 / 60.0f);

  // Only lines at even positions are drawn; the empty last line and odd draws are made up.
  const std::regex allowed("Ann|Cid|Eve|Player[1-9][0-9]{3}");
  for (const auto& [bot, tag] : tagged) {
    EXPECT_TRUE(std::regex_match(bot->name(), allowed)) << bot->name();
    EXPECT_EQ(LabelOf(tag), bot->name()) << "one naming pass: the label shows the final name";
  }
  EXPECT_EQ(LabelOf(playerTag), "Player5555");

  // Labels keep one world direction whatever the character's heading.
  const Vector3 facing = playerTag->transform().forward();
  // With the character turned by 70 degrees, a label that turned along would have an x of about
  // 0.94 in size.
  EXPECT_NEAR(facing.x, 0.0f, 1e-5f);
  EXPECT_NEAR(facing.z, -1.0f, 1e-5f);
}

TEST_F(NameTagTest, WithoutBotsTheOwnLabelKeepsItsTextAndThePlayerNameShows) {
  GameObject* player = Character("Player", "Player");
  NameTag* tag = Tag(player, "Ann\n");
  GameObject* other = engine.CreateGameObject("PlayerLabel");
  // The player's text is a separate object here, which shows that the stored name goes only there
  // and the tag's own label is left alone.
  tag->playerText = other->AddComponent<Text>();
  engine.Frame(1 / 60.0f);
  EXPECT_EQ(LabelOf(tag), "label");
  EXPECT_EQ(other->GetComponent<Text>()->text, "Player5555");
}

TEST_F(NameTagTest, ListsWithoutNamesOrWithBlankLinesStillNameEveryBotAndWarnOnce) {
  const struct {
    const char* list;
    const char* warning;  // nullptr: none
  } cases[] = {
      {"", "holds no names"},
      {"\n\n \r\n", "holds no names"},
      {"Ann\n\n\t\nBen\n", "has 2 blank lines"},
      {"Ann\r\nBen\r\n", nullptr},  // the empty line after the final line feed is no slip
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.list)));
    // A new engine for each row keeps the bots of earlier rows out of the count.
    Engine fresh{EngineOptions{.seed = 5, .physics = CreateBulletWorld}};
    LogCapture log;
    std::vector<GameObject*> bots;
    for (int i = 0; i < 6; ++i) {
      bots.push_back(fresh.CreateGameObject("Bot" + std::to_string(i)));
      bots.back()->SetTag("Bot");
      GameObject* holder = fresh.CreateGameObject("NameTag", bots.back());
      fresh.CreateGameObject("Label", holder)->AddComponent<Text>();
      holder->AddComponent<NameTag>()->nameList = c.list;
    }
    fresh.Frame(1 / 60.0f);
    size_t warnings = 0;
    // Both warnings contain this phrase, so other log lines are not counted. Six tags carry the
    // same list, yet one warning is expected.
    for (const auto& line : log.lines()) warnings += line.text.find("bot-name list") != std::string::npos;
    EXPECT_EQ(warnings, c.warning ? 1u : 0u);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning));
    }
    for (GameObject* bot : bots) {
      EXPECT_FALSE(bot->name().empty());
      // A tab line can be drawn, as it sits at index 2 in the third list, and a carriage return
      // could cling to a name; neither may reach a bot.
      EXPECT_EQ(bot->name().find_first_of("\r\n\t "), std::string::npos) << bot->name();
    }
  }
}
}  // namespace
