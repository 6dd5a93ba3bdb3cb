// The match camera's glide towards its start offset from the player.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "player/camera_follow.h"

namespace {

// Steps an engine by fixed frames of 1/64 s and compares where the camera ends up with a position
// worked out from the player's. A test places the player and the camera first and then runs one
// frame, in which the camera starts and takes its offset; moves of the player count from there on.
constexpr float kFrame = 1.0f / 64.0f;

class CameraFollowTest : public ::testing::Test {
 protected:
  // The object's name stays the same whatever the tag, so a test can have a player that is not yet
  // tagged as one.
  GameObject* Player(const Vector3& at, const char* tag = "Player") {
    GameObject* player = engine.CreateGameObject("Player");
    player->SetTag(tag);
    player->transform().SetPosition(at);
    return player;
  }
  CameraFollow* Camera(const Vector3& at, float followSpeed) {
    GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->transform().SetPosition(at);
    auto* follow = camera->AddComponent<CameraFollow>();
    follow->followSpeed = followSpeed;
    return follow;
  }
  static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }
  Engine engine{EngineOptions{.seed = 3}};
};

TEST_F(CameraFollowTest, GlidesByFollowSpeedAndSnapsWhenItCoversAFrame) {
  struct Case {
    float followSpeed;
    float expectedFraction;  // of the way to the target covered in one frame
  };
  const Vector3 offset(0.0f, 5.0f, -6.0f);
  // The fraction is followSpeed times the frame time, held at 1: 64/64 is 1, 500/64 is about 7.8
  // and is cut to 1, and 32/64 is 0.5.
  for (const Case c : {Case{64.0f, 1.0f}, Case{500.0f, 1.0f}, Case{32.0f, 0.5f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.followSpeed);
    // The loop walks the root list while destroying, so it relies on the list staying unchanged
    // until the frame below clears out the last case's objects.
    for (const auto& root : engine.roots()) engine.Destroy(root.get());
    engine.Frame(kFrame);
    GameObject* player = Player({1.0f, 0.0f, 2.0f});
    CameraFollow* camera = Camera(player->transform().position() + offset, c.followSpeed);
    engine.Frame(kFrame);  // start: the offset is taken
    const Vector3 before = camera->transform().position();
    player->transform().Translate({0.0f, -2.0f, 4.0f}, Space::World);
    engine.Frame(kFrame);

    const Vector3 target = player->transform().position() + offset;
    // With speed 32 the target is (1, 3, 0) and the camera stood at (1, 5, -4), so it ends
    // halfway, at (1, 4, -2).
    ExpectNear(camera->transform().position(), before + (target - before) * c.expectedFraction);
    // It turned before it moved: from where it stood, it looked at the player.
    const Vector3 toPlayer = glm::normalize(player->transform().position() - before);
    EXPECT_GT(glm::dot(camera->transform().forward(), toPlayer), 0.9999f);
  }
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(CameraFollowTest, StopsWhenThePlayerIsGone) {
  GameObject* player = Player({0.0f, 0.0f, 0.0f});
  CameraFollow* camera = Camera({0.0f, 4.0f, -4.0f}, 64.0f);
  engine.Frame(kFrame);
  player->transform().SetPosition({3.0f, 0.0f, 3.0f});
  engine.Frame(kFrame);
  engine.Destroy(player);
  engine.Frame(kFrame);
  const Vector3 position = camera->transform().position();
  const Quaternion rotation = camera->transform().rotation();
  engine.Frame(kFrame);
  ExpectNear(camera->transform().position(), position);
  EXPECT_EQ(camera->transform().rotation(), rotation);
}

TEST_F(CameraFollowTest, PlayerTaggedAfterTheStartIsFollowedWithoutOffset) {
  GameObject* player = Player({2.0f, 1.0f, 5.0f}, "Untagged");
  CameraFollow* camera = Camera({0.0f, 6.0f, -6.0f}, 64.0f);
  engine.Frame(kFrame);
  ExpectNear(camera->transform().position(), {0.0f, 6.0f, -6.0f});  // nothing to follow yet
  player->SetTag("Player");
  engine.Frame(kFrame);
  // No offset was taken at the start, and speed 64 covers the whole way in one frame, so the
  // camera lands on the player itself.
  ExpectNear(camera->transform().position(), player->transform().position());
}

}  // namespace
