// A tile that breaks by itself under players and bots.
#include "floor/hex_destroy_anim.h"

#include "floor_fixture.h"

namespace {

using HexDestroyAnimTest = FloorFixture;

TEST_F(HexDestroyAnimTest, EveryTouchAddsAnEntryAndTheFirstPastTheLimitDestroysTheTile) {
  GameObject* tile = Tile();
  // Tells whether the tile still exists after the frames below, when the raw pointer may dangle.
  const Handle<GameObject> handle(tile);
  auto* anim = tile->AddComponent<HexDestroyAnim>();
  GameObject* player = Tile(Vector3(0.0f, 1.0f, 0.0f), "Player");
  GameObject* bot = Tile(Vector3(0.0f, 2.0f, 0.0f), "Bot");
  GameObject* wall = Tile(Vector3(3.0f, 0.0f, 0.0f), "Wall");
  Frames(1);

  Touch(*anim, player);
  Touch(*anim, wall);
  Frames(1);
  EXPECT_NEAR(Look(tile).color().x, kGrey + 0.02f, 1e-5f) << "one entry";
  Touch(*anim, bot);
  Frames(1);
  // The first frame added one step of 0.02 and this one adds two, making three; the wall's touch
  // added none.
  EXPECT_NEAR(Look(tile).color().x, kGrey + 0.02f * 3.0f, 1e-5f) << "two entries, two steps a frame";
  EXPECT_EQ(tile->tag(), "Hex") << "no tag change";

  // Two frames have run since the player's touch, so 74 more make 76/64 = 1.1875 s; the next gives
  // 77/64, about 1.203 s, past the limit.
  Frames(74);  // the player's entry is at 76/64 s
  ASSERT_TRUE(handle);
  Frames(1);
  EXPECT_FALSE(handle) << "destroyed at once when the first entry passes 1.2 s";
}

}  // namespace
