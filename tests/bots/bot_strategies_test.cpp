#include <gtest/gtest.h>

#include <cmath>

#include "bots/bot_fixture.h"

namespace {
// What lies ahead of a bot standing near the front edge of a tile and facing +z.
enum class Ahead {
  Floor,           // the next tile
  ClaimedFloor,    // the next tile, already claimed by someone
  Edge,            // nothing: the floor ends
  WallOverHex,     // a wall close ahead; an untouched tile under the foot probe
  WallOverEx,      // the same wall over a claimed tile
  StepOverHex,     // a raised tile close ahead; an untouched tile under the foot probe
  CharacterBelow,  // a character under the floor-ahead probe
  WallFar,         // a wall out of reach of every probe
};

struct Decision {
  bool turns;
  bool jumps;
};

struct StrategyCase {
  const char* name;
  Ahead ahead;
  Decision idiot, normal, genius;
};

void PrintTo(const StrategyCase& c, std::ostream* os) { *os << c.name; }

constexpr Decision kKeeps{false, false}, kTurns{true, false}, kHops{false, true}, kHopsAndTurns{true, true};

const StrategyCase kCases[] = {
    {"Floor", Ahead::Floor, kKeeps, kKeeps, kKeeps},
    {"ClaimedFloor", Ahead::ClaimedFloor, kKeeps, kKeeps, kKeeps},
    {"Edge", Ahead::Edge, kKeeps, kTurns, kTurns},
    {"WallOverHex", Ahead::WallOverHex, kTurns, kHopsAndTurns, kHopsAndTurns},
    {"WallOverEx", Ahead::WallOverEx, kTurns, kTurns, kTurns},
    {"StepOverHex", Ahead::StepOverHex, kKeeps, kHops, kHops},
    {"CharacterBelow", Ahead::CharacterBelow, kTurns, kTurns, kTurns},
    {"WallFar", Ahead::WallFar, kKeeps, kKeeps, kKeeps},
};

constexpr float kNextTile = 1.7320508f;  // centre to centre of neighbouring tiles (radius 1)
constexpr float kBotZ = 0.4f;

class BotStrategyTest : public BotFixture, public ::testing::WithParamInterface<StrategyCase> {
 protected:
  void Build(Ahead ahead) {
    Tile({0.0f, 0.0f, 0.0f});
    if (ahead != Ahead::Edge) Tile({0.0f, 0.0f, kNextTile}, ahead == Ahead::WallOverEx || ahead == Ahead::ClaimedFloor ? "Ex" : "Hex");
    const Vector3 wallSize{4.0f, 2.0f, 0.2f};
    switch (ahead) {
      case Ahead::WallOverHex:
      case Ahead::WallOverEx: Block({0.0f, 1.0f, 2.0f}, wallSize, "Wall"); break;
      case Ahead::WallFar: Block({0.0f, 1.0f, 3.0f}, wallSize, "Wall"); break;
      case Ahead::StepOverHex: Tile({0.0f, 0.6f, 2.6f}); break;
      case Ahead::CharacterBelow: {
        GameObject* other = engine.CreateGameObject("Player");
        other->SetTag("Player");
        other->transform().SetPosition({0.0f, 0.0f, 1.2f});
        auto* capsule = other->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.0f);
        break;
      }
      default: break;
    }
  }

  // Settles a bot of level `drawn` in the scene, then lets it decide for one frame.
  Decision Decide(int drawn) {
    Bot* bot = MakeBot({0.0f, 0.0f, kBotZ}, 0.0f, drawn);
    bot->BotRay->transform().SetLocalPosition({0.0f, 0.3f, 0.6f});  // over the tile ahead
    Step(3);
    EXPECT_FALSE(bot->isOnAir());
    const float heading = Heading(bot);
    GameController::gameStarted = true;
    Step();
    EXPECT_FALSE(bot->isOnAir()) << "the ground probe finds the tile";
    const bool turned = std::abs(Heading(bot) - heading) > 1.0f;
    const bool jumped = bot->GetComponent<Animator>()->state() == "Jump";
    return {turned, jumped};
  }
};

TEST_P(BotStrategyTest, DecidesFromWhatLiesAhead) {
  const StrategyCase& c = GetParam();
  Build(c.ahead);
  const struct {
    const char* level;
    int drawn;
    Decision expected;
  } bots[] = {{"Idiot", kIdiot, c.idiot}, {"Normal", kNormal, c.normal}, {"Genius", kGenius, c.genius}};
  for (const auto& b : bots) {
    SCOPED_TRACE(b.level);
    ResetGameStatics();
    const Decision d = Decide(b.drawn);
    EXPECT_EQ(d.turns, b.expected.turns) << "turn";
    EXPECT_EQ(d.jumps, b.expected.jumps) << "jump";
    for (GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) Destroy(bot);
    Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BotStrategyTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

class BotAirborneTest : public BotFixture {};

TEST_F(BotAirborneTest, OverAGapOnlyTheMoveProbabilityKeepsTheHeading) {
  const struct {
    const char* level;
    int drawn;
    bool mayTurn;
  } cases[] = {{"Genius", kGenius, false}, {"Normal", kNormal, true}, {"Idiot", kIdiot, false}};
  Block({0.0f, 40.0f, 52.0f}, {4.0f, 100.0f, 0.2f}, "Wall");  // within reach of the Idiot probe only
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Bot* bot = MakeBot({0.0f, 80.0f, 50.0f}, 0.0f, c.drawn);
    bot->speed = 0.0f;
    Step();
    GameController::gameStarted = true;
    int turns = 0;
    for (int frame = 0; frame < 30; ++frame) {
      const float heading = Heading(bot);
      Step();
      ASSERT_TRUE(bot->isOnAir());
      turns += std::abs(Heading(bot) - heading) > 1.0f;
    }
    if (c.mayTurn) {
      EXPECT_GT(turns, 10) << "turns with the chance 80/101 per frame";
    } else {
      EXPECT_EQ(turns, 0);
    }
    GameController::gameStarted = false;
    Destroy(bot->gameObject());
    Step();
  }
}

class BotHopTest : public BotFixture {};

TEST_F(BotHopTest, HopsOffTheTileLeavingPlayUnderIt) {
  for (const bool matchRunning : {true, false}) {
    SCOPED_TRACE(matchRunning ? "match running" : "before the match");
    ResetGameStatics();
    GameObject* tile = Tile({0.0f, 0.0f, 10.0f * matchRunning});
    Bot* bot = MakeBot({0.0f, 0.0f, 10.0f * matchRunning}, 0.0f, kGenius);
    bot->speed = 0.0f;
    GameController::gameStarted = matchRunning;
    Step(3);
    ASSERT_EQ(bot->claimedTiles().size(), 1u) << "claimed on landing";
    EXPECT_EQ(tile->tag(), "Ex");
    int frames = 0;
    while (!bot->claimedTiles().empty() && frames < 100) {
      Step();
      ++frames;
    }
    ASSERT_LT(frames, 100);
    EXPECT_EQ(bot->GetComponent<Animator>()->state() == "Jump", matchRunning)
        << "only a ground probe that found the tile makes it hop";
    Destroy(bot->gameObject());
    Step();
  }
}

class BotTurnTest : public BotFixture {};

TEST_F(BotTurnTest, TurnsAreWholeDegreesFrom30To149EitherSide) {
  Tile({0.0f, 0.0f, 0.0f}, "Ex");  // someone else's: it never breaks under this bot
  Bot* bot = MakeBot({0.0f, 0.0f, kBotZ}, 0.0f, kGenius);
  bot->speed = 0.0f;
  Step(3);
  GameController::gameStarted = true;
  int left = 0, right = 0;
  for (int frame = 0; frame < 200; ++frame) {
    bot->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});  // facing the edge again
    Step();
    float delta = Heading(bot);
    if (delta > 180.0f) delta -= 360.0f;
    ASSERT_NEAR(delta, std::round(delta), 0.01f);
    ASSERT_GE(std::abs(delta), 30.0f);
    ASSERT_LE(std::abs(delta), 149.0f + 0.01f);
    (delta > 0 ? right : left) += 1;
  }
  EXPECT_GT(left, 60);
  EXPECT_GT(right, 60);
}
}  // namespace
