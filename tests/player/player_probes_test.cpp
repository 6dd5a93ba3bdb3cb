// The single-behaviour player's probes and jumps, and its drag steering, on small floors.
#include <cmath>

#include "player_fixture.h"

namespace {

class PlayerProbesTest : public PlayerFixture {
 protected:
  // The player standing on one tile at the origin, facing +z.
  PlayerController* StandOnTile() {
    Tile(vec3::kZero);
    GameObject* player = MakePlayer(PlayerBuild::Controller, vec3::kZero);
    return player->GetComponent<PlayerController>();
  }
  float VerticalSpeed(PlayerController* p) const { return p->GetComponent<Rigidbody>()->velocity().y; }
};

struct AheadCase {
  const char* name;
  bool block;
  Vector3 center, size;  // of what lies ahead
  bool bunnyRayHits, jumps, warns;
};
const AheadCase kAhead[] = {
    {"open floor", false, {}, {}, false, false, true},
    {"ledge under BunnyRay", true, {0.0f, 0.55f, 0.65f}, {2.0f, 1.1f, 0.2f}, false, true, false},
    {"step below the body probe", true, {0.0f, 0.4f, 0.65f}, {2.0f, 0.8f, 0.2f}, false, false, true},
    {"tall wall", true, {0.0f, 1.5f, 0.65f}, {2.0f, 3.0f, 0.2f}, true, false, false},
    {"ledge beyond the body probe", true, {0.0f, 0.55f, 1.0f}, {2.0f, 1.1f, 0.2f}, false, false, true},
};

TEST_F(PlayerProbesTest, StepJumpOnlyWithAStepAheadAndNothingBeforeBunnyRay) {
  for (const AheadCase& c : kAhead) {
    SCOPED_TRACE(c.name);
    ClearScene();
    log.Clear();
    if (c.block) Block(c.center, c.size);
    PlayerController* player = StandOnTile();
    Frames(1);

    EXPECT_EQ(static_cast<bool>(player->hit3.collider), c.bunnyRayHits);
    EXPECT_EQ(player->onAir, c.jumps);
    EXPECT_EQ(player->aSource->playCount(), c.jumps ? 1 : 0);
    EXPECT_EQ(VerticalSpeed(player) > 1.0f, c.jumps);
    EXPECT_EQ(log.Count("Jumped"), c.warns ? 1u : 0u);
  }
}

TEST_F(PlayerProbesTest, OpenFloorWarnsEveryFrameAndNeverJumps) {
  PlayerController* player = StandOnTile();
  Frames(10);
  EXPECT_EQ(log.Count("Jumped"), 10u);
  EXPECT_FALSE(player->onAir);
  EXPECT_EQ(player->CurrentGround->tag(), "Ex");  // stood on and claimed
  EXPECT_EQ(player->aSource->playCount(), 0);
}

TEST_F(PlayerProbesTest, JumpImpulseScalesWithFrameTimeAndBoost) {
  struct Case {
    float dt;
    float boost;
  };
  for (const Case c : {Case{1.0f / 64.0f, 0.0f}, Case{1.0f / 32.0f, 0.0f}, Case{1.0f / 64.0f, 100.0f}}) {
    SCOPED_TRACE(c.dt);
    ClearScene();
    PlayerPrefs::SetFloat("Boost", c.boost);
    Block({0.0f, 0.55f, 0.65f}, {2.0f, 1.1f, 0.2f});
    PlayerController* player = StandOnTile();
    Frames(1, c.dt);
    const float mass = player->GetComponent<Rigidbody>()->mass();
    EXPECT_NEAR(VerticalSpeed(player), (player->jumpForce + c.boost) * c.dt / mass, 0.05f);
    EXPECT_EQ(ClipOf(player->aSource), "jump");
    EXPECT_EQ(player->playerAnimator->state(), "Jump");
  }
}

TEST_F(PlayerProbesTest, StepJumpRepeatsUntilTheGroundIsOutOfReach) {
  Block({0.0f, 0.55f, 0.65f}, {2.0f, 1.1f, 0.2f});  // a ledge under BunnyRay
  PlayerController* player = StandOnTile();
  const float oneJump = player->jumpForce * kFrame / player->GetComponent<Rigidbody>()->mass();
  int frames = 0;
  bool airborne = false;
  while (!airborne && frames < 60) {
    Frames(1);
    ++frames;
    // Either this frame's ground probe still hit and the step jump fired again, or the character
    // has risen out of the probe's reach and this was the first frame without a jump.
    airborne = player->aSource->playCount() < frames;
  }
  ASSERT_TRUE(airborne);
  EXPECT_GE(frames - 1, 2);  // several frames of jumps, each with a fresh impulse
  EXPECT_EQ(player->aSource->playCount(), frames - 1);
  EXPECT_TRUE(player->onAir);
  EXPECT_GT(VerticalSpeed(player), 1.5f * oneJump);
}

TEST_F(PlayerProbesTest, GroundProbeMissSetsAirborneAndKeepsTheLastGround) {
  GameObject* tile = Tile(vec3::kZero);
  GameObject* player = MakePlayer(PlayerBuild::Controller, {0.0f, 0.1f, 0.0f});
  auto* controller = player->GetComponent<PlayerController>();
  Frames(1);
  EXPECT_EQ(controller->CurrentGround.get(), tile);
  player->transform().SetPosition({0.0f, 3.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(controller->onAir);
  EXPECT_EQ(controller->CurrentGround.get(), tile);
}

class PlayerSteeringTest : public PlayerFixture {
 protected:
  // The player on a wide floor with the match running and the pointer held, dragged by
  // (dx, dy) pixels every frame for `frames` frames.
  GameObject* Drag(float dx, float dy, int frames) {
    Block({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    GameObject* player = MakePlayer(PlayerBuild::Controller, vec3::kZero);
    Vector2 at(640.0f, 360.0f);
    input.PointerDown(at);
    Frames(1);  // the press itself moves the pointer; the match has not begun
    GameController::gameStarted = true;
    for (int i = 0; i < frames; ++i) {
      at += Vector2(dx, dy);
      input.PointerMove(at);
      Frames(1);
    }
    return player;
  }
};

TEST_F(PlayerSteeringTest, OnlyADragOnBothAxesTurnsTheRunner) {
  struct Case {
    float dx, dy;
    bool turns;
  };
  constexpr int kFrames = 16;
  for (const Case c : {Case{10, 0, false}, Case{0, 10, false}, Case{0, 0, false}, Case{10, 10, true}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    ClearScene();
    ResetGameStatics();
    input.PointerUp();
    GameObject* player = Drag(c.dx, c.dy, kFrames);
    const Vector3 forward = player->transform().forward();
    const Vector3 position = player->transform().position();
    if (c.turns) {
      EXPECT_GT(forward.x, 0.1f);  // on its way towards (1, 0, 1)
      EXPECT_GT(position.x, 0.0f);
    } else {
      EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
      EXPECT_NEAR(position.x, 0.0f, 1e-3f);
      // Running by translation: 4 units per second (no bought speed).
      EXPECT_NEAR(position.z, 4.0f * kFrame * kFrames, 0.05f);
    }
    EXPECT_EQ(player->GetComponent<Animator>()->state(), "Walk");
  }
}

TEST_F(PlayerSteeringTest, ReleasingRequestsIdleAndStopsRunningButKeepsTheBodysVelocity) {
  GameObject* player = Drag(0, 0, 4);
  auto* body = player->GetComponent<Rigidbody>();
  body->SetVelocity({0.0f, body->velocity().y, 2.0f});  // a push physics gave it
  input.PointerUp();
  Frames(1);
  EXPECT_EQ(player->GetComponent<Animator>()->state(), "Idle");
  EXPECT_GT(body->velocity().z, 1.5f);  // only friction slows it; the release does not stop it

  body->SetVelocity({0.0f, body->velocity().y, 0.0f});
  const float z = player->transform().position().z;
  Frames(4);
  EXPECT_EQ(player->GetComponent<Animator>()->state(), "Idle");
  EXPECT_NEAR(player->transform().position().z, z, 1e-3f);  // no running
}

TEST_F(PlayerSteeringTest, NoSteeringBeforeTheMatch) {
  Block({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  GameObject* player = MakePlayer(PlayerBuild::Controller, vec3::kZero);
  input.PointerDown({640.0f, 360.0f});
  for (int i = 1; i <= 8; ++i) {
    input.PointerMove({640.0f + 10.0f * i, 360.0f + 10.0f * i});
    Frames(1);
  }
  EXPECT_NEAR(player->transform().position().z, 0.0f, 1e-3f);
  EXPECT_NEAR(player->transform().forward().x, 0.0f, 1e-5f);
}

}  // namespace
