// Poses drawn between the engine's last two frames: what moved in the last frame (itself or
// through a parent) is drawn on its way by the blend, what stood still or was only just made is
// drawn where it is, and nothing is kept while the engine does not keep drawn poses.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/tick_clock.h"

namespace {

// Runs a step of its own in every frame tick.
class Mover : public Behaviour {
 public:
  std::function<void(int frame)> step;
  void Update() override { step(++frames_); }

 private:
  int frames_ = 0;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class DrawnPoseTest : public ::testing::Test {
 protected:
  DrawnPoseTest() {
    engine.KeepDrawnPoses(true);
    parent = engine.CreateGameObject("Parent");
    child = engine.CreateGameObject("Child", parent);
    child->transform().SetLocalPosition({0, 1, 0});
    mover = engine.CreateGameObject("Mover")->AddComponent<Mover>();
  }
  // Frames until `frames` have run the mover's step, then the blend.
  void RunTo(int frames, float blend) {
    while (engine.frameCount() < static_cast<uint64_t>(frames)) engine.Frame(kTickSeconds);
    engine.SetDrawnBlend(blend);
  }

  Engine engine{EngineOptions{.seed = 1}};
  GameObject* parent;
  GameObject* child;
  Mover* mover;
};

TEST_F(DrawnPoseTest, WhatMovedInTheLastFrameIsDrawnOnItsWay) {
  mover->step = [this](int frame) { parent->transform().SetPosition({static_cast<float>(frame), 0, 0}); };
  const struct {
    float blend;
    float x;
  } cases[] = {{0.0f, 2.0f}, {0.25f, 2.25f}, {1.0f, 3.0f}};
  RunTo(3, 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blend);
    engine.SetDrawnBlend(c.blend);
    ExpectNear(parent->transform().DrawnPose().position, {c.x, 0, 0});
    ExpectNear(child->transform().DrawnPose().position, {c.x, 1, 0});  // moved by its parent only
  }
  ExpectNear(parent->transform().position(), {3, 0, 0});  // the game's own pose is untouched
}

TEST_F(DrawnPoseTest, ATurnIsDrawnPartWay) {
  mover->step = [this](int frame) { parent->transform().SetEulerAngles({0, frame == 1 ? 0.0f : 90.0f, 0}); };
  RunTo(2, 0.5f);
  ExpectNear(child->transform().DrawnPose().rotation * vec3::kForward, glm::normalize(Vector3(1, 0, 1)));
}

TEST_F(DrawnPoseTest, WhatStoodStillWasJustMadeOrIsNotKeptIsDrawnWhereItIs) {
  GameObject* made = nullptr;
  mover->step = [&](int frame) {
    if (frame == 1) parent->transform().SetPosition({5, 0, 0});  // then still
    if (frame == 3) {
      made = engine.CreateGameObject("Made");
      made->transform().SetPosition({7, 0, 0});  // no flight from the origin
    }
  };
  RunTo(3, 0.0f);
  ExpectNear(parent->transform().DrawnPose().position, {5, 0, 0});
  ExpectNear(made->transform().DrawnPose().position, {7, 0, 0});

  engine.KeepDrawnPoses(false);
  mover->step = [this](int frame) { parent->transform().SetPosition({static_cast<float>(frame), 0, 0}); };
  RunTo(5, 0.0f);
  ExpectNear(parent->transform().DrawnPose().position, {5, 0, 0});
}

TEST_F(DrawnPoseTest, AChildLeavingItsParentIsDrawnFromWhereItWas) {
  GameObject* other = engine.CreateGameObject("Other");
  other->transform().SetPosition({0, 0, 10});
  mover->step = [&](int frame) {
    if (frame == 2) child->SetParent(other, false);  // its local pose now under the other
  };
  RunTo(2, 0.5f);
  ExpectNear(child->transform().DrawnPose().position, {0, 1, 5});
}

}  // namespace
