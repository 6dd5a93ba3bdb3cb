// Whole matches of the game scene with an idle player, a few per level: eight bots start on
// spawn points of their own, each as one animal, and take real places. Every match ends, nine
// characters share places counted down from 9 without gaps or repeats, the bots do
// not all fall at once, and some of them live through the first floor: they run on a lower one,
// or still stand when the idle player's fall has ended the match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/game_scene.h"
#include "content/game_statics.h"
#include "content/ui_content.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/ui.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMatchesPerLevel = 3;
constexpr int kFrameLimit = 300 * 60;  // five minutes of match clock
constexpr int kBots = 8;

// The number of the floor right under `character` ("Floor2" gives 2), or -1.
int FloorUnder(const GameObject& character) {
  RaycastHit hit;
  if (!Physics::Raycast(character.transform().position() + vec3::kUp * 0.3f, vec3::kDown, hit, 1.5f)) return -1;
  const GameObject* floor = hit.gameObject() ? hit.gameObject()->parent() : nullptr;
  if (!floor || floor->name().rfind("Floor", 0) != 0) return -1;
  return std::stoi(floor->name().substr(5));
}

// How many bots stand on a spawn point of their own and show exactly one animal model.
struct Lineup {
  int bots = 0;
  int onSpawnPoints = 0;
  int dressed = 0;
};

Lineup LineUp(const GameController& controller) {
  Lineup lineup;
  std::set<size_t> taken;
  for (GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) {
    ++lineup.bots;
    const Vector3 at = bot->transform().position();
    for (size_t i = 0; i < controller.spawnPoints.size(); ++i) {
      const GameObject* point = controller.spawnPoints[i].get();
      const Vector3 p = point ? point->transform().position() : Vector3(1e9f);
      if (std::abs(p.x - at.x) < 0.05f && std::abs(p.z - at.z) < 0.05f && taken.insert(i).second) {
        ++lineup.onSpawnPoints;
        break;
      }
    }
    const GameObject* models = bot->GetChild(0);
    int shown = 0;
    for (size_t i = 0; models && i < models->childCount(); ++i) shown += models->GetChild(i)->activeSelf();
    lineup.dressed += shown == 1;
  }
  return lineup;
}

struct MatchOutcome {
  Lineup lineup;  // at the scene's start
  bool ended = false;
  std::vector<Standings::Elimination> eliminations;
  std::vector<std::string> standing;   // characters left when the match ended
  std::set<int> botEliminationFrames;  // frames in which a bot was eliminated
  int botsPastFirstFloor = 0;          // bots seen on a floor under Floor0 or standing at the end
};

MatchOutcome PlayIdle(int level, uint64_t seed) {
  ResetGameStatics();
  PlayerPrefs::SetInt("Level", level);
  Engine engine{EngineOptions{.seed = seed, .physics = CreateBulletWorld}};
  engine.SetSceneBuilder(GameSceneBuilder({}));
  engine.LoadScene(0);
  engine.Frame(kFrame);

  MatchOutcome outcome;
  GameObject* holder = GameObject::Find("GameController");
  const auto* controller = holder ? holder->GetComponent<GameController>() : nullptr;
  if (!controller || !PressButton(SceneName::StartButton)) return outcome;
  outcome.lineup = LineUp(*controller);
  std::set<std::string> deeper;
  bool started = false;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    const size_t before = Standings::eliminations.size();
    engine.Frame(kFrame);
    for (size_t i = before; i < Standings::eliminations.size(); ++i) {
      if (!Standings::eliminations[i].isPlayer) outcome.botEliminationFrames.insert(frame);
    }
    for (GameObject* bot : GameObject::FindGameObjectsWithTag("Bot")) {
      if (FloorUnder(*bot) > 0) deeper.insert(bot->name());
    }
    started = started || GameController::gameStarted;
    if (started && !GameController::gameStarted) {
      outcome.ended = true;
      break;
    }
  }
  outcome.eliminations = Standings::eliminations;
  for (const Handle<GameObject>& character : controller->characters) {
    const auto* capsule = character ? character->GetComponent<CapsuleCollider>() : nullptr;
    if (capsule && capsule->enabled() && !character->destroyPending()) {
      outcome.standing.push_back(character->name());
      if (character->CompareTag("Bot")) deeper.insert(character->name());
    }
  }
  outcome.botsPastFirstFloor = static_cast<int>(deeper.size());
  ResetGameStatics();
  return outcome;
}

class BotsMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(BotsMatchTest, BotsTakeRealPlaces) {
  const int level = GetParam();
  for (int match = 0; match < kMatchesPerLevel; ++match) {
    SCOPED_TRACE("match " + std::to_string(match));
    const MatchOutcome m = PlayIdle(level, 100 + static_cast<uint64_t>(match));
    EXPECT_EQ(m.lineup.bots, kBots);
    EXPECT_EQ(m.lineup.onSpawnPoints, kBots) << "each on a spawn point of its own";
    EXPECT_EQ(m.lineup.dressed, kBots) << "each as one animal";
    ASSERT_TRUE(m.ended);

    int expectedPlace = 9;
    for (const auto& e : m.eliminations) EXPECT_EQ(e.place, expectedPlace--) << e.name;
    EXPECT_EQ(m.eliminations.size() + m.standing.size(), static_cast<size_t>(kBots + 1));
    const size_t botsOut = static_cast<size_t>(std::count_if(m.eliminations.begin(), m.eliminations.end(),
                                                             [](const auto& e) { return !e.isPlayer; }));
    if (botsOut >= 2) EXPECT_GE(m.botEliminationFrames.size(), 2u) << "all bots fell in one frame";
    EXPECT_GE(m.botsPastFirstFloor, 2) << "bots live through the first floor";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BotsMatchTest, ::testing::Range(0, GameController::kLevelCount));
}  // namespace
