// Coins scattered over the tiles at scene start, and their spin.
#include <algorithm>

#include "content/coins_content.h"
#include "floor/coin.h"
#include "floor/hex_control.h"
#include "floor_fixture.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"

namespace {

struct CoinCase {
  const char* name;
  int activeTiles;
  int inactiveTiles;
  // The number of attempts, not of coins: 50 attempts on 3 tiles may place 3 coins at most, as an
  // attempt can come to nothing.
  int coinCount;
  // Placement is checked as an inclusive range, since the exact number depends on which tiles the
  // attempts hit. With 20 attempts on 20 tiles the upper bound of 19 demands that at least one is
  // lost.
  int minCoins;
  int maxCoins;
};

class HexControlTest : public FloorFixture, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(HexControlTest, PlacesAtMostOneCoinPerActiveTile) {
  const CoinCase& c = GetParam();
  std::vector<GameObject*> tiles;
  for (int i = 0; i < c.activeTiles; ++i) tiles.push_back(Tile(Vector3(2.0f * i, 0.0f, 0.0f)));
  GameObject* hidden = engine.CreateGameObject("InactiveLevel");
  hidden->SetActive(false);
  // Tagged like the others but inactive through their parent. They lie at y = -5, so a coin over
  // one would be at y = -4 and match no tile in the list.
  for (int i = 0; i < c.inactiveTiles; ++i) Tile(Vector3(2.0f * i, -5.0f, 0.0f), "Hex", hidden);
  // Active but with another tag, so it must get no coin either; it is left out of the list, and a
  // coin above it would fail the search below.
  Tile(Vector3(0.0f, 5.0f, 0.0f), "Ex");
  GameObject* coins = AddCoinSpawner(engine, BuildCoinTemplate(engine));
  // Set before the first frame, because the coins are placed when the spawner starts in that
  // frame.
  coins->GetComponent<HexControl>()->coinCount = c.coinCount;

  LogCapture log;
  Frames(1);
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  const int placed = static_cast<int>(coins->childCount());
  EXPECT_GE(placed, c.minCoins);
  EXPECT_LE(placed, c.maxCoins);
  std::vector<GameObject*> used;
  for (const auto& coin : coins->children()) {
    EXPECT_EQ(coin->tag(), "Coin");
    EXPECT_TRUE(coin->activeInHierarchy());
    EXPECT_NE(coin->GetComponentInChildren<Coin>(), nullptr);
    const Vector3 p = coin->transform().position();
    auto tile = std::find_if(tiles.begin(), tiles.end(), [&](GameObject* t) {
      return glm::length(t->transform().position() + vec3::kUp - p) < 1e-4f;
    });
    // Must be fatal, as the lines below dereference the iterator. Tiles are 2 apart, so the
    // tolerance of 1e-4 can match only one.
    ASSERT_NE(tile, tiles.end()) << "one unit above an active tile";
    EXPECT_EQ(std::count(used.begin(), used.end(), *tile), 0) << "one coin per tile";
    used.push_back(*tile);
  }

  // Coins keep floating when their tiles break.
  for (GameObject* tile : used) engine.Destroy(tile);
  Frames(1);
  EXPECT_EQ(static_cast<int>(coins->childCount()), placed);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexControlTest,
    ::testing::Values(CoinCase{"NoAttempts", 10, 0, 0, 0, 0},
                      CoinCase{"NoHexTiles", 0, 0, 5, 0, 0},
                      CoinCase{"AsManyAttemptsAsTilesLoseSome", 20, 0, 20, 1, 19},
                      CoinCase{"MoreAttemptsThanTiles", 3, 0, 50, 1, 3},
                      CoinCase{"InactiveTilesGetNone", 5, 5, 30, 1, 5}),
    [](const auto& param) { return std::string(param.param.name); });

using CoinTest = FloorFixture;

TEST_F(CoinTest, SpinsAHundredAndFiftyDegreesASecondTheNegativeWay) {
  auto* coin = engine.CreateGameObject("Coin")->AddComponent<Coin>();
  Frames(1 + 64);  // start, then one second of spinning
  const Vector3 forward = coin->transform().forward();
  // The starting frame turns the coin too, so 65 steps of 150/64 degrees add up to about 152.3
  // degrees, not 150.
  const Vector3 expected = AngleAxis(-150.0f - 150.0f * kFrame, vec3::kUp) * vec3::kForward;
  EXPECT_NEAR(glm::length(forward - expected), 0.0f, 1e-4f);
}

// A placed coin's trigger holds still (the physics world hears nothing of the spin) while what
// is drawn of it turns about the world's vertical.
TEST_F(CoinTest, OnlyTheDrawnPartOfAPlacedCoinSpins) {
  GameObject* coinTemplate = BuildCoinTemplate(engine);
  GameObject* coin = Instantiate(*coinTemplate, Vector3(1.0f, 2.0f, 3.0f), kIdentityRotation);
  Frames(1 + 64);
  EXPECT_EQ(coin->transform().rotation(), kIdentityRotation);
  EXPECT_EQ(coin->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
  auto* model = coin->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(model, nullptr);
  // The spin sits on the drawn object itself, not on the coin's root; on the root it would turn
  // the trigger as well.
  EXPECT_NE(model->GetComponent<Coin>(), nullptr);
  const Vector3 expected = AngleAxis(-150.0f - 150.0f * kFrame, vec3::kUp) * vec3::kForward;
  EXPECT_NEAR(glm::length(model->transform().forward() - expected), 0.0f, 1e-4f);
}

}  // namespace
