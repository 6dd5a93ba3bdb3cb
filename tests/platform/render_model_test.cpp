// The procedural animals and textures: recognisable shapes, visible motion, painted faces.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/animal_model.h"
#include "platform/render/procedural_texture.h"

namespace {
// Highest point and widest half-width of a posed model (its shapes span -0.5..0.5 locally).
struct Extent {
  float top = 0.0f, halfWidth = 0.0f;
};
Extent ExtentOf(const std::vector<AnimalPart>& parts) {
  Extent e;
  for (const AnimalPart& p : parts) {
    for (float sx : {-0.5f, 0.5f}) {
      for (float sy : {-0.5f, 0.5f, 1.0f}) {
        const glm::vec4 corner = p.local * glm::vec4(sx, sy, 0.0f, 1.0f);
        e.top = std::max(e.top, corner.y);
        e.halfWidth = std::max(e.halfWidth, std::abs(corner.x));
      }
    }
  }
  return e;
}

size_t Count(const std::vector<AnimalPart>& parts, Shape shape) {
  return static_cast<size_t>(std::count_if(parts.begin(), parts.end(), [shape](const AnimalPart& p) { return p.shape == shape; }));
}

TEST(RenderAnimals, EachAnimalHasItsOwnEarsAndSize) {
  const AnimalMotion still;
  const auto bunny = PoseAnimalBody(0, still), cat = PoseAnimalBody(1, still), bear = PoseAnimalBody(2, still);
  EXPECT_GT(ExtentOf(bunny).top, ExtentOf(cat).top + 0.25f);  // long ears
  EXPECT_GT(ExtentOf(bunny).top, ExtentOf(bear).top);
  EXPECT_EQ(Count(cat, Shape::Cone), 4u);                    // pointed ears, inner and outer
  EXPECT_GT(Count(cat, Shape::Capsule), 0u);                 // the tail
  EXPECT_EQ(Count(bunny, Shape::Cone) + Count(bear, Shape::Cone), 0u);
  EXPECT_GT(ExtentOf(bear).halfWidth, ExtentOf(bunny).halfWidth * 1.2f);  // bigger, stouter
  // An index the scene never should give still draws an animal.
  EXPECT_EQ(PoseAnimalBody(7, still).size(), bunny.size());
}

TEST(RenderAnimals, WalkSwingsTheFeetJumpSquashesIdleBreathes) {
  auto pose = [](const char* state, float t) {
    AnimalMotion m;
    m.state = state;
    m.stateTime = t;
    return PoseAnimalBody(1, m);
  };
  // The left foot (the first shape) is behind at a quarter step and ahead at three quarters.
  EXPECT_GT(pose("Walk", 0.375f)[0].local[3].z - pose("Walk", 0.125f)[0].local[3].z, 0.15f);
  const float bodyHeight = glm::length(glm::vec3(pose("Idle", 0.0f)[2].local[1]));
  EXPECT_LT(glm::length(glm::vec3(pose("Jump", 0.11f)[2].local[1])), bodyHeight * 0.85f);  // crouched
  EXPECT_GT(glm::length(glm::vec3(pose("Jump", 0.2f)[2].local[1])), bodyHeight * 1.05f);   // stretched
  EXPECT_NE(pose("Idle", 0.3f)[2].local, pose("Idle", 0.0f)[2].local);
}

TEST(RenderAnimals, ACrossFadeStartsFromThePreviousPose) {
  AnimalMotion m;
  m.previous = "Walk";
  m.state = "Idle";
  m.stateTime = 0.125f;
  m.blend = 0.0f;
  AnimalMotion walk = m;
  walk.state = "Walk";
  walk.blend = 1.0f;
  EXPECT_EQ(PoseAnimalBody(0, m)[0].local, PoseAnimalBody(0, walk)[0].local);
  m.blend = 0.5f;
  EXPECT_NE(PoseAnimalBody(0, m)[0].local, PoseAnimalBody(0, walk)[0].local);
}

TEST(RenderTextures, FacesPaintEyesOnAClearGroundAndDifferByName) {
  constexpr int kSize = 64;
  auto alphaAt = [](const std::vector<uint8_t>& px, int x, int y) { return px[(y * kSize + x) * 4 + 3]; };
  const auto happy = PaintTexture("face_happy", kSize);
  ASSERT_EQ(happy.size(), static_cast<size_t>(kSize * kSize * 4));
  EXPECT_EQ(alphaAt(happy, 0, 0), 0);
  EXPECT_EQ(alphaAt(happy, kSize - 1, kSize - 1), 0);
  EXPECT_EQ(alphaAt(happy, kSize * 31 / 100, kSize * 60 / 100), 255);  // on the left eye
  std::set<std::vector<uint8_t>> looks;
  for (const char* name : {"face_happy", "face_angry", "face_cool", "face_sleepy", "face_wow", "face_wink", "face_cute"}) {
    looks.insert(PaintTexture(name, kSize));
  }
  EXPECT_EQ(looks.size(), 7u);
  const auto plain = PaintTexture("", 8);
  EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](uint8_t v) { return v == 255; }));
  EXPECT_EQ(FaceStyleOf("Happy Face"), FaceStyle::Happy);
  EXPECT_EQ(FaceStyleOf("anything"), FaceStyleOf("anything"));
}
}  // namespace
