// The sinking step shared by every tile breaker, and the flicker on a tile it cannot colour.
#include "floor/tile_fade.h"

#include "floor_fixture.h"

namespace {

using TileFadeTest = FloorFixture;

TEST_F(TileFadeTest, SinkingMovesStraightDownByFiveTimesTheFrameTimeAtMostOne) {
  const struct {
    float deltaTime;
    float drop;
  } cases[] = {{0.0f, 0.0f}, {0.1f, 0.5f}, {0.2f, 1.0f}, {0.5f, 1.0f}, {-0.1f, 0.0f}};
  for (const auto& c : cases) {
    GameObject* tile = Tile(Vector3(1.5f, -4.0f, 2.5f));
    tile_fade::SinkStep(*tile, c.deltaTime);
    const Vector3 p = tile->transform().position();
    EXPECT_FLOAT_EQ(p.y, -4.0f - c.drop) << c.deltaTime;
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.z, 2.5f);
  }
}

TEST_F(TileFadeTest, ATileWithoutARendererIsLeftAsItIs) {
  GameObject* bare = engine.CreateGameObject("Bare");
  tile_fade::ApplyColourStage(*bare, 0.1f);
  EXPECT_EQ(bare->GetComponent<MeshRenderer>(), nullptr);
}

}  // namespace
