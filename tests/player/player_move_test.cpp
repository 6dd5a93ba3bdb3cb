// The drag-steered build: the leap where the floor ends, the jump status, steering, and its
// sound, animation and ground-trigger helpers, and the family's small behaviours.
#include "platform/ui/ui.h"
#include "player/control.h"
#include "player/character_mover.h"
#include "player/control_player.h"
#include "player/mouse_control.h"
#include "player/player_animation.h"
#include "player/player_sounds.h"
#include "player_fixture.h"

namespace {

constexpr int kStepLimit = 200;

class PlayerMoveTest : public PlayerFixture {
 protected:
  // The drag-steered player standing on one tile at the origin, at `feet`, facing `yaw`.
  PlayerMove* OnTile(const Vector3& feet = vec3::kZero, float yaw = 0.0f) {
    Tile(vec3::kZero);
    GameObject* player = MakePlayer(PlayerBuild::Drag, feet, yaw);
    return player->GetComponent<PlayerMove>();
  }
  Vector3 Velocity(PlayerMove* move) const { return move->GetComponent<Rigidbody>()->velocity(); }
};

TEST_F(PlayerMoveTest, LeapsAlongWorldForwardWhereTheFloorEnds) {
  // Facing +x half a unit from the centre: the front probe hangs past the tile's corner.
  PlayerMove* move = OnTile({0.5f, 0.0f, 0.0f}, 90.0f);
  GameController::gameStarted = true;
  int frames = 0;
  while (move->pp == PlayerMove::normal && frames++ < kStepLimit) Frames(1);
  ASSERT_LT(frames, kStepLimit);

  // An impulse of (0, k, k) with k = jumpForce / 64, whichever way the character faces.
  const Vector3 v = Velocity(move);
  EXPECT_NEAR(v.y, move->jumpForce * kFrame / move->GetComponent<Rigidbody>()->mass(), 0.1f);
  EXPECT_NEAR(v.z, v.y, 0.1f);
  EXPECT_NEAR(v.x, 0.0f, 0.01f);
  EXPECT_GE(log.Count("Hit Ray"), 1u);
  EXPECT_EQ(ClipOf(Holder().aSource), "jump");
}

TEST_F(PlayerMoveTest, AtTheEdgeHitRayIsLoggedEveryFrameAndLeapsComeATenthApart) {
  // A bought boost of minus the jump force makes the leap weightless: the character stays at
  // the edge.
  PlayerMove* move = OnTile({0.5f, 0.0f, 0.0f}, 90.0f);
  PlayerPrefs::SetFloat("Boost", -move->jumpForce);
  Frames(30);  // settled: the ground check has pressed the tile in and the character sits on it
  ASSERT_TRUE(Holder().grounded);
  GameController::gameStarted = true;
  log.Clear();
  Frames(21);
  EXPECT_EQ(log.Count("Hit Ray"), 21u);
  // The jump status holds for 7 frames of 1/64 s: leaps in frames 1, 8 and 15.
  EXPECT_EQ(Holder().aSource->playCount(), 3);
}

TEST_F(PlayerMoveTest, NoLeapWhileTheFloorGoesOnAhead) {
  PlayerMove* move = OnTile();
  GameController::gameStarted = true;
  Frames(20);
  EXPECT_TRUE(Holder().grounded);
  EXPECT_EQ(move->pp, PlayerMove::normal);
  EXPECT_EQ(log.Count("Hit Ray"), 0u);
}

TEST_F(PlayerMoveTest, JumpIsRefusedOutsideAMatchAndBlocksForATenth) {
  PlayerMove* move = OnTile();
  Frames(2);
  move->Jump();
  EXPECT_EQ(move->pp, PlayerMove::normal);
  EXPECT_NEAR(Velocity(move).y, 0.0f, 0.3f);
  EXPECT_EQ(Holder().aSource->playCount(), 0);

  GameController::gameStarted = true;
  move->Jump();
  EXPECT_EQ(move->pp, PlayerMove::jump);
  Frames(6);  // 6/64 s < 0.1 s
  EXPECT_EQ(move->pp, PlayerMove::jump);
  Frames(1);  // 7/64 s >= 0.1 s
  EXPECT_EQ(move->pp, PlayerMove::normal);
}

TEST_F(PlayerMoveTest, ReleasingThePointerStopsHorizontalMotion) {
  Block({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  GameObject* player = MakePlayer(PlayerBuild::Drag, vec3::kZero);
  auto* body = player->GetComponent<Rigidbody>();
  Vector2 at(640.0f, 360.0f);
  input.PointerDown(at);
  Frames(1);
  GameController::gameStarted = true;
  for (int i = 0; i < 8; ++i) {
    at += Vector2(10.0f, 10.0f);
    input.PointerMove(at);
    Frames(1);
  }
  EXPECT_TRUE(Holder().moving);
  EXPECT_GT(player->transform().forward().x, 0.05f);  // turning towards (1, 0, 1)
  body->SetVelocity({2.0f, body->velocity().y, 3.0f});
  input.PointerUp();
  Frames(1);
  EXPECT_FALSE(Holder().moving);
  EXPECT_EQ(body->velocity().x, 0.0f);
  EXPECT_EQ(body->velocity().z, 0.0f);
}

TEST_F(PlayerMoveTest, SoundsPlayOnlyInAMatchAndIdleWaitsForMovingToClear) {
  PlayerPrefs::SetInt("Sound", 1);
  PlayerMove* move = OnTile();
  Frames(1);
  auto* sounds = move->GetComponent<PlayerSounds>();
  EXPECT_TRUE(Holder().aSource->mute());
  EXPECT_TRUE(Holder().aSourceHex->mute());

  sounds->JumpSound();
  sounds->HexSound();
  sounds->CoinSound();
  sounds->PunchSound();
  EXPECT_EQ(Holder().aSource->playCount() + Holder().aSourceHex->playCount(), 0);
  GameController::gameStarted = true;
  sounds->HexSound();
  sounds->PunchSound();
  EXPECT_EQ(ClipOf(Holder().aSourceHex), "tile");
  EXPECT_EQ(Holder().aSource->playCount(), 0);

  auto* animation = move->GetComponent<PlayerAnimation>();
  auto* animator = move->GetComponent<Animator>();
  animation->walkAnimation();
  Holder().moving = true;
  animation->idleAnimation();
  EXPECT_EQ(animator->state(), "Walk");
  Holder().moving = false;
  animation->idleAnimation();
  EXPECT_EQ(animator->state(), "Idle");
}

TEST_F(PlayerMoveTest, GroundTriggersPressInWhatTouchesThemButNotTheirOwnCharacter) {
  GameObject* runner = engine.CreateGameObject("Runner");
  runner->AddComponent<CapsuleCollider>();
  runner->transform().SetPosition({0.0f, 30.0f, 0.0f});
  auto* press = engine.CreateGameObject("Press", runner)->AddComponent<Control>();
  GameObject* player = MakePlayer(PlayerBuild::Drag, {0.0f, 5.0f, 0.0f});
  auto* ground = player->GetComponentInChildren<ControlPlayer>();
  ASSERT_NE(ground, nullptr);
  Frames(1);
  EXPECT_EQ(press->transform().position(), runner->transform().position());  // rides with its root

  GameObject* tile = Tile({9.0f, 0.0f, 0.0f});
  auto* tileCollider = tile->GetComponent<Collider>();
  const float y = tile->transform().localPosition().y;
  press->OnTriggerEnter(*tileCollider);
  press->OnTriggerEnter(*tileCollider);  // twice without leaving: lowered twice
  EXPECT_NEAR(tile->transform().localPosition().y, y - 0.3f, 1e-5f);
  press->OnTriggerExit(*tileCollider);
  EXPECT_NEAR(tile->transform().localPosition().y, y - 0.15f, 1e-5f);

  ground->OnTriggerEnter(*tileCollider);
  EXPECT_TRUE(Holder().grounded);
  ground->OnTriggerExit(*tileCollider);
  EXPECT_FALSE(Holder().grounded);
  EXPECT_NEAR(tile->transform().localPosition().y, y - 0.15f, 1e-5f);

  const Vector3 before = runner->transform().position();
  press->OnTriggerEnter(*runner->GetComponent<Collider>());
  EXPECT_EQ(runner->transform().position(), before);
}

TEST_F(PlayerMoveTest, CharacterMoverRunsAlongTheJoystickWithNoVerticalSpeed) {
  Block({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  GameObject* runner = engine.CreateGameObject("Runner");
  runner->transform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* body = runner->AddComponent<Rigidbody>();
  body->SetConstraints(kFreezeRotation);
  runner->AddComponent<CapsuleCollider>();
  auto* mover = runner->AddComponent<CharacterMover>();
  GameObject* stick = engine.CreateGameObject("Stick");
  stick->AddComponent<UIRect>();  // a small rectangle mid-screen; the press lands elsewhere
  mover->joystick = stick->AddComponent<Joystick>();
  input.SetAxis("Horizontal", 1.0f);
  Frames(4);  // pointer up: nothing moves it but gravity
  EXPECT_LT(body->velocity().y, -0.1f);

  input.PointerDown({2000.0f, 2000.0f});
  Frames(1);
  const Vector3 start = runner->transform().position();
  Frames(8);
  EXPECT_NEAR(body->velocity().x, 0.01f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
  EXPECT_GT(runner->transform().forward().x, 0.999f);  // looks along +x
  EXPECT_NEAR(runner->transform().position().x - start.x, 8 * kFrame * mover->speed, 0.02f);
}

TEST_F(PlayerMoveTest, MouseControlGoesWhenTapped) {
  GameObject* sign = engine.CreateGameObject("Sign");
  sign->AddComponent<MouseControl>();
  const Handle<GameObject> handle(sign);
  Frames(1);
  engine.SendMouseDown(sign);
  Frames(1);
  EXPECT_FALSE(handle);
}

}  // namespace
