// Keys steer both builds of the player exactly as the pointer drag they stand for: the same
// turn frame by frame, the same run, and the drag build stops when the keys are let go.
#include "platform/input/drag_steering.h"
#include "player_fixture.h"

namespace {

class KeySteeringTest : public PlayerFixture, public ::testing::WithParamInterface<PlayerBuild> {
 protected:
  // The player on a wide floor, facing +z, the match running.
  Transform& Start() {
    Block({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    Transform& t = MakePlayer(GetParam(), vec3::kZero)->transform();
    Frames(10);  // settled on the floor
    GameController::gameStarted = true;
    return t;
  }
};

TEST_P(KeySteeringTest, TheRightKeyTurnsAndRunsThePlayerAsTheSameMouseDragWould) {
  // First the mouse: the drag the Right key stands for, made by moving the pointer.
  std::vector<Vector3> mouseForward, mousePosition;
  {
    input.PointerMove({640, 360});
    Transform& t = Start();
    const Vector2 step = DragSteering::Drag({1, 0}, kFrame, 720.0f);
    Vector2 at(640, 360);
    input.PointerDown(at, 0);
    for (int i = 0; i < 40; ++i) {
      input.PointerMove(at += step);
      Frames(1);
      mouseForward.push_back(t.forward());
      mousePosition.push_back(t.position());
    }
    input.PointerUp(0);
    ClearScene();
    ResetGameStatics();
  }
  // Then the key, on the same screen.
  Transform& t = Start();
  DragSteering steering;
  for (int i = 0; i < 40; ++i) {
    steering.Apply(DragSteering::Drag(DragSteering::Direction({.right = true}, {}), kFrame, 720.0f), input);
    Frames(1);
    SCOPED_TRACE(i);
    EXPECT_NEAR(glm::distance(t.forward(), mouseForward[i]), 0.0f, 1e-4f);
  }
  // The run ends where the mouse's did (the first frames differ by the floor settling anew).
  EXPECT_NEAR(glm::distance(t.position(), mousePosition.back()), 0.0f, 1e-3f);
  EXPECT_GT(glm::distance(t.position(), mousePosition.front()), 1.0f);
  EXPECT_GT(t.forward().x, 0.7f) << "Right turns the player to face +x";
  steering.Release(input);
  Frames(1);
  if (GetParam() == PlayerBuild::Drag) {
    const Vector3 v = t.gameObject()->GetComponent<Rigidbody>()->velocity();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
  }
  const Vector3 stopped = t.position();
  Frames(10);
  EXPECT_LT(glm::distance(Vector3(stopped.x, 0, stopped.z), Vector3(t.position().x, 0, t.position().z)), 0.05f)
      << "let go of the key, the player stops running";
}

INSTANTIATE_TEST_SUITE_P(Builds, KeySteeringTest, ::testing::Values(PlayerBuild::Controller, PlayerBuild::Drag),
                         BuildName);
}  // namespace
