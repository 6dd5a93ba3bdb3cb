// The procedural animals and textures: recognisable shapes, visible motion, painted faces.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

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

// Every face reads on the darkest coat and the lightest one: laid over the coat, a good part
// of the face patch stands well apart from the coat in brightness.
TEST(RenderTextures, EveryFaceStandsOutOnTheDarkestAndTheLightestCoat) {
  constexpr int kSize = 64;
  auto luma = [](float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; };
  const struct {
    const char* coat;
    float r, g, b;
  } coats[] = {{"Midnight bear #1F1F29", 0x1F / 255.0f, 0x1F / 255.0f, 0x29 / 255.0f},
               {"Classic bunny #F5F0EB", 0xF5 / 255.0f, 0xF0 / 255.0f, 0xEB / 255.0f}};
  std::set<FaceStyle> styles;
  for (const char* name : {"happy", "angry", "cool", "sleepy", "wow", "wink", "silly", "cute"}) {
    styles.insert(FaceStyleOf(name));
    const auto px = PaintTexture(std::string("face_") + name, kSize);
    for (const auto& coat : coats) {
      SCOPED_TRACE(testing::Message() << name << " on " << coat.coat);
      const float ground = luma(coat.r, coat.g, coat.b);
      int apart = 0;
      for (size_t i = 0; i < px.size(); i += 4) {
        const float a = px[i + 3] / 255.0f;
        auto over = [a](uint8_t face, float under) { return face / 255.0f * a + under * (1.0f - a); };
        if (std::abs(luma(over(px[i], coat.r), over(px[i + 1], coat.g), over(px[i + 2], coat.b)) - ground) >= 0.35f) ++apart;
      }
      EXPECT_GE(apart, kSize * kSize * 2 / 100) << "pixels of the face that stand out from the coat";
    }
  }
  EXPECT_EQ(styles.size(), static_cast<size_t>(FaceStyle::Count)) << "every style tried";
}
}  // namespace
