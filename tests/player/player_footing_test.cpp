// Footing over the gaps between tiles: a floor of an even number of columns puts x = 0 on the
// seams between tiles, where a single ray straight down used to find nothing. The player's
// ground probe and a bot-length probe must find floor wherever the floor looks solid.
#include <string>
#include <vector>

#include "content/level_builder.h"
#include "content/level_layout.h"
#include "player_fixture.h"

namespace {

constexpr const char* kEvenFloor = R"(
name = "Even"
floor_spacing = 6.0
tile_gap = 0.1

[start_platform]
rings = 2
height = 3.0
color = [1.0, 1.0, 1.0]

[[floors]]
shape = "rectangle"
columns = 6
rows = 6
color = [0.4, 0.8, 0.4]
)";

constexpr float kBotFootLift = 0.15f;  // a bot's origin above its feet
constexpr float kBotGroundProbe = 0.8f;

class PlayerFootingTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    layout = ParseLevel(kEvenFloor, "even.toml");
    std::vector<GameObject*> points;
    GameObject* level = BuildLevel(engine, layout, nullptr, points);
    level->SetActive(true);
    for (GameObject* p : points) spawnPoints.push_back(p->transform().position());
    engine.Frame(kFrame);  // the level enters the physics world
  }

  // Whether rays as long as the player's and a bot's ground probes, from where their origins
  // sit over a floor top at `top`, both find it.
  static bool ProbesFindFloor(const Vector3& top) {
    RaycastHit hit;
    const bool player = Physics::Raycast(top + Vector3(0.0f, kFootLift, 0.0f), vec3::kDown, hit, 1.1f);
    const bool bot = Physics::Raycast(top + Vector3(0.0f, kBotFootLift, 0.0f), vec3::kDown, hit, kBotGroundProbe);
    return player && bot;
  }

  float FloorTop() const { return layout.floors[0].y + kTileHeight * 0.5f; }
  float PlatformTop() const { return layout.startPlatform.y + kTileHeight * 0.5f; }

  LevelLayout layout;
  std::vector<Vector3> spawnPoints;
};

TEST_F(PlayerFootingTest, ProbesFindGroundAtEverySpawnPointAndAcrossEverySeam) {
  ASSERT_EQ(spawnPoints.size(), 9u);
  for (const Vector3& p : spawnPoints) {
    EXPECT_TRUE(ProbesFindFloor({p.x, PlatformTop(), p.z})) << "spawn point " << p.x << ", " << p.z;
  }
  // Lines along z at x = 0 (between the middle columns) and across x over the middle rows.
  int misses = 0;
  for (float s = -3.5f; s <= 3.5f; s += 0.01f) {
    misses += ProbesFindFloor({0.0f, FloorTop(), s}) ? 0 : 1;
    misses += ProbesFindFloor({s, FloorTop(), 0.0f}) ? 0 : 1;
  }
  EXPECT_EQ(misses, 0);
}

// The player waits at each spawn point and then runs along x = 0 over the seams: its own
// ground probe never counts it as airborne while it stands or runs on the floor.
TEST_F(PlayerFootingTest, PlayerNeverCountsAsAirborneWhileStandingOrRunningOnTheFloor) {
  GameObject* player = MakePlayer(PlayerBuild::Controller, spawnPoints[0]);
  auto* controller = player->GetComponent<PlayerController>();
  auto* body = player->GetComponent<Rigidbody>();
  for (const Vector3& p : spawnPoints) {
    SCOPED_TRACE(testing::Message() << "spawn point " << p.x << ", " << p.z);
    player->transform().SetPosition(p);
    body->SetVelocity(vec3::kZero);
    Frames(48);  // drops onto the platform and settles
    int airborne = 0;
    for (int i = 0; i < 16; ++i) {
      Frames(1);
      airborne += controller->onAir ? 1 : 0;
    }
    EXPECT_EQ(airborne, 0);
  }

  player->transform().SetPosition({0.0f, FloorTop() + kFootLift, -4.0f});
  player->transform().SetEulerAngles(vec3::kZero);  // facing +z
  body->SetVelocity(vec3::kZero);
  input.PointerMove({640.0f, 360.0f});
  Frames(16);
  GameController::gameStarted = true;
  input.PointerDown({640.0f, 360.0f});  // held still: runs straight on along +z
  int airborne = 0;
  int frames = 0;
  while (player->transform().position().z < 4.0f && frames < 256) {
    Frames(1);
    ++frames;
    airborne += controller->onAir ? 1 : 0;
  }
  ASSERT_LT(frames, 256) << "the run did not reach the far side";
  EXPECT_NEAR(player->transform().position().x, 0.0f, 0.05f);
  EXPECT_EQ(airborne, 0) << "of " << frames << " frames";
}

}  // namespace
