// The merged tiles: which tiles stay in the mesh as the floor changes, and which triangles a
// frame draws of them.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera_view.h"
#include "platform/render/tile_batches.h"

namespace {
// Runs made-up tiles through TileBatches and checks what its two steps give. Frame hands Update
// the full list of tiles and returns those left to be drawn on their own; Select then picks, for
// one camera, the triangles of the merged ones. batches_ keeps its state from one Frame call to
// the next, so the order and number of those calls matter within a test. The last test needs no
// fixture: it holds SeeThrough's MayFade against Kept at sampled points.
Instance Tile(uint32_t id, const Vector3& at, const Color& color = Color(0.8f, 0.3f, 0.3f, 1.0f),
              float flags = 0.0f) {
  return {PoseMatrix(at, Quaternion(1, 0, 0, 0), vec3::kOne), color, static_cast<float>(Shape::Hex), 0.0f, flags, id};
}

class TileBatchesTest : public ::testing::Test {
 protected:
  // The tiles of one frame of `tiles` that are drawn on their own.
  std::vector<Instance> Frame(const std::vector<Instance>& tiles) {
    std::vector<Instance> loose;
    batches_.Update(tiles, loose);
    return loose;
  }
  TileSelection Select(const Vector3& eye, const Vector3& target, const SeeThrough* see = nullptr,
                       bool shadows = false) {
    const CameraView view(eye, LookRotation(target - eye, vec3::kForward), 60.0f, 0.1f, 500.0f, Vector2(640, 360));
    const Frustum seen(view.viewProjection());
    const Frustum light(glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, -200.0f, 200.0f) *
                        EngineViewMatrix(Vector3(0, 50, 0), LookRotation(vec3::kDown, vec3::kForward)));
    TileSelection out;
    batches_.Select({seen, eye, see, shadows ? &light : nullptr, vec3::kDown}, out);
    return out;
  }

  ShapeLibrary shapes_ = ShapeLibrary::Build();
  // Built from shapes_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  TileBatches batches_{shapes_};
};

TEST_F(TileBatchesTest, ATileLeavesTheMeshWhileItChangesAndComesBackOnceStill) {
  const std::vector<Instance> still = {Tile(1, {0, 0, 0}), Tile(2, {2, 0, 0})};
  EXPECT_TRUE(Frame(still).empty()) << "new tiles are merged at once";
  std::vector<Instance> changed = still;
  for (int frame = 0; frame < 10; ++frame) {  // a flicker: a new colour every frame
    changed[1].color.x += 0.01f;
    const std::vector<Instance> loose = Frame(changed);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0].id, 2u);
    EXPECT_EQ(loose[0].color, changed[1].color) << "drawn as it is now";
  }
  // The loop above ended on a change. The next kSettleFrames - 1 unchanged frames still give the
  // tile back loose, and the one after them merges it.
  for (int frame = 1; frame < TileBatches::kSettleFrames; ++frame) EXPECT_EQ(Frame(changed).size(), 1u) << frame;
  EXPECT_TRUE(Frame(changed).empty()) << "still for long enough";
  EXPECT_EQ(Select({1, 10, -10}, {1, 0, 0}).tiles, 2u);

  // A tile that is gone leaves the mesh; one of a new id in its place joins it.
  EXPECT_TRUE(Frame({changed[0]}).empty());
  EXPECT_EQ(Select({1, 10, -10}, {1, 0, 0}).tiles, 1u);
  EXPECT_TRUE(Frame({changed[0], Tile(7, {2, 0, 0})}).empty());
  EXPECT_EQ(Select({1, 10, -10}, {1, 0, 0}).tiles, 2u);
}

TEST_F(TileBatchesTest, TilesThatCannotBeMergedAreDrawnOnTheirOwn) {
  Instance tilted = Tile(1, {0, 0, 0});
  tilted.model = PoseMatrix({0, 0, 0}, glm::angleAxis(0.3f, Vector3(1, 0, 0)), vec3::kOne);
  Instance textured = Tile(2, {3, 0, 0});
  textured.layer = 2.0f;
  Instance box = Tile(3, {6, 0, 0});
  box.shape = static_cast<float>(Shape::Box);
  const Instance twin = Tile(4, {9, 0, 0});  // two tiles of one id: the second is drawn on its own
  // Five tiles go in and four come out: the first twin is merged and the others are refused.
  EXPECT_EQ(Frame({tilted, textured, box, twin, twin}).size(), 4u);
}

// What one tile in the middle of the view draws, from where the camera stands.
TEST_F(TileBatchesTest, AFrameDrawsTheFacesThatCanShowOfTheTilesInView) {
  // At 400 the second tile is nearer than the far plane at 500, so it drops out for lying beside
  // or behind the view.
  Frame({Tile(1, {0, 0, 0}), Tile(2, {0, 0, -400})});
  constexpr size_t kTop = 6 * 3, kSide = 2 * 3, kBottom = 6 * 3;  // indices per face
  struct Case {
    const char* where;
    Vector3 eye;
    size_t indices;
  };
  // A side counts when the eye is in front of its plane. With 18 indices for the top, 6 a side and
  // 18 for the bottom, the rows come to 18, 30, 36 and 48; the last includes the top although the
  // eye is below it.
  const Case cases[] = {
      {"straight above: the top alone", {0, 10, 0.01f}, kTop},
      {"above, off along +x: the top and the sides facing +x", {30, 10, 0}, kTop + 2 * kSide},
      {"above, off along -z: the top and the three sides facing -z", {0, 10, -30}, kTop + 3 * kSide},
      {"below: the bottom and the sides that face the camera", {30, -10, 0}, kTop + 2 * kSide + kBottom},
  };
  for (const Case& c : cases) {
    const TileSelection s = Select(c.eye, {0, 0, 0});
    EXPECT_EQ(s.tiles, 1u) << c.where << ": the far tile is out of view";
    EXPECT_EQ(s.plain, c.indices) << c.where;
    EXPECT_EQ(s.indices.size(), s.plain) << c.where;
    for (const uint32_t i : s.indices) ASSERT_LT(i, s.vertices.size()) << c.where;
  }
}

TEST_F(TileBatchesTest, OnlyTilesTheFocusSpaceReachesAreDrawnWithHoles) {
  const float seeThrough = kFlagSeeThrough;
  Frame({Tile(1, {0, 2, -2}, Color(1.0f), seeThrough), Tile(2, {0, 2, -2.5f}, Color(1.0f)),
         Tile(3, {20, 0, 20}, Color(1.0f), seeThrough)});
  // The line from eye to target passes z = -2 at y = 5 - 0.75 * 4.4 = 1.7, only 0.3 below the
  // middle of tile 1. Tile 3 carries the flag too but lies far off that line.
  const SeeThrough space{{0, 5, -8}, {0, 0.6f, 0}, 0.45f};
  const TileSelection s = Select(space.eye, space.target, &space, true);
  EXPECT_EQ(s.tiles, 3u);
  EXPECT_GT(s.seeThrough, 0u) << "the marked tile in the way";
  EXPECT_EQ(s.indices.size(), s.plain + s.seeThrough);
  const TileSelection none = Select(space.eye, space.target, nullptr, true);
  EXPECT_EQ(none.seeThrough, 0u) << "no focus, no holes";
  // Six corners need just four triangles, so three tiles give 36 indices over 18 vertices; a drawn
  // top takes six triangles.
  EXPECT_EQ(none.casterIndices.size(), 3u * 4 * 3) << "every top casts its four triangles";
  EXPECT_EQ(none.casters.size(), 3u * 6);
}

// A sphere said to need no holes has no point the space fades, wherever it lies.
TEST(SeeThroughSpace, ASphereOutsideTheSpaceHasNoPointThatFades) {
  const SeeThrough space{{0, 5, -8}, {0, 0.6f, 0}, 0.45f};
  int fading = 0;
  for (float x = -6; x <= 6; x += 1.5f) {
    for (float y = -2; y <= 8; y += 1.25f) {
      for (float z = -12; z <= 4; z += 1.5f) {
        for (float r : {0.3f, 1.2f}) {
          bool anyFades = false;
          for (int k = 0; k < 200 && !anyFades; ++k) {  // points spread through the sphere
            // The angle turns by about the golden angle, b steps through 20 heights from -1 to 1,
            // and the cube root spreads the radii evenly by volume, from 0.17 up to 1.
            const float a = k * 2.399f, b = (k % 20) / 19.0f * 2.0f - 1.0f, f = std::cbrt((k + 1) / 200.0f);
            const float ring = std::sqrt(1 - b * b);
            anyFades = space.Kept(Vector3(x, y, z) + Vector3(ring * std::cos(a), b, ring * std::sin(a)) * r * f) < 1.0f;
          }
          if (anyFades) {
            ++fading;
            // Checked one way only: MayFade may say yes where no sample fades, but never no where
            // one does.
            EXPECT_TRUE(space.MayFade({x, y, z}, r)) << x << " " << y << " " << z << " r " << r;
          }
        }
      }
    }
  }
  // Without this the loops would pass even if no sphere ever faded.
  EXPECT_GT(fading, 10);
  EXPECT_FALSE(space.MayFade({0, -3, 0}, 1.0f)) << "under the focus's feet";
  EXPECT_FALSE(space.MayFade({0, 5, -12}, 1.0f)) << "behind the camera";
  EXPECT_FALSE(space.MayFade({6, 3, -4}, 1.0f)) << "off to the side";
}
}  // namespace
