// The drag-steered player's tile breaker: claims, the flicker stages, removal, sinking and the
// timed destruction, the start platform, the time scale, and tiles destroyed under it.
#include <algorithm>

#include "floor/floor_fixture.h"
#include "floor/tile_fade.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "player/hex_destroyer.h"
#include "player/player_manager.h"
#include "player/player_move.h"
#include "player/player_sounds.h"

namespace {

// Frames of 1/64 s: a tile claimed before frame 1 has passed 1.2 s in frame 77.
constexpr int kLastStageFrame = 76;
// 76/64 s is 1.1875, still inside the last stage, while 77/64 s is the first frame time past 1.2.
constexpr int kRemovalFrame = 77;
constexpr int kSinkFrames = 64;  // one second of real time, counted from the frame after removal

class HexDestroyerTest : public FloorFixture {
 protected:
  void SetUp() override {
    FloorFixture::SetUp();
    GameObject* gm = engine.CreateGameObject("GameManager");
    manager = gm->AddComponent<PlayerManager>();
    manager->sounds = {Clip("bump"), Clip("jump"), Clip("tile"), Clip("coin")};
    // The break sound and the hop sound get a source each, so that their play counts can be
    // checked apart.
    hexSource = gm->AddComponent<AudioSource>();
    manager->aSourceHex = hexSource;
    jumpSource = gm->AddComponent<AudioSource>();
    manager->aSource = jumpSource;
    GameObject* player = engine.CreateGameObject("Player");
    player->SetTag("Player");
    move = player->AddComponent<PlayerMove>();
    player->AddComponent<PlayerSounds>();
    breaker = player->AddComponent<HexDestroyer>();
    Frames(1);  // start hooks
  }

  static AudioClipRef Clip(const char* name) { return std::make_shared<AudioClip>(AudioClip{name}); }

  // Looks in the list that holds a tile between leaving currentCol and being destroyed.
  bool Sinking(GameObject* tile) const {
    const auto& list = breaker->DestroyableObject;
    return std::find(list.begin(), list.end(), Handle<GameObject>(tile)) != list.end();
  }

  PlayerManager* manager = nullptr;
  AudioSource* hexSource = nullptr;
  AudioSource* jumpSource = nullptr;
  PlayerMove* move = nullptr;
  HexDestroyer* breaker = nullptr;
};

TEST_F(HexDestroyerTest, ClaimsAnUntouchedTileOnceAndIgnoresEverythingElse) {
  GameObject* tile = Tile();
  GameObject* wall = Tile(Vector3(5.0f, 0.0f, 0.0f), "Wall");
  HexDestroyer* other = engine.CreateGameObject("Other")->AddComponent<HexDestroyer>();
  Frames(1);

  // The first touch retags the tile, and the tag is what turns later touches away, from this
  // breaker and from another alike. currentCol and counters run in parallel, so a claim adds one
  // entry to each.
  Touch(*breaker, tile);
  Touch(*breaker, tile);  // standing on it again: already "Ex"
  Touch(*other, tile);    // a second claimant in the same step
  Touch(*breaker, wall);

  EXPECT_EQ(tile->tag(), "Ex");
  EXPECT_EQ(wall->tag(), "Wall");
  ASSERT_EQ(breaker->currentCol.size(), 1u);
  EXPECT_EQ(breaker->currentCol.at(0), Handle<GameObject>(tile));
  EXPECT_EQ(breaker->counters, std::vector<float>{0.0f});
  EXPECT_TRUE(other->currentCol.empty());
  EXPECT_TRUE(other->counters.empty());
}

TEST_F(HexDestroyerTest, ClaimsTheTileItLandsOnThroughPhysics) {
  GameObject* tile = Tile();
  GameObject* player = breaker->gameObject();
  // The player is dropped from above the tile, so the claim has to come from a real contact and
  // not from a call to Touch.
  player->transform().SetPosition(Vector3(0.0f, 1.5f, 0.0f));
  auto* capsule = player->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.0f);
  player->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);

  int frames = 0;
  // The limit of 120 frames, just under two seconds, ends the loop if the player misses the tile.
  while (breaker->currentCol.empty() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_LT(frames, 120) << "never landed";
  EXPECT_EQ(tile->tag(), "Ex");
  EXPECT_EQ(breaker->currentCol.at(0), Handle<GameObject>(tile));
  // 60 frames stay short of the removal frame, so the claimed tile must still be listed, and
  // listed once.
  Frames(60);
  EXPECT_EQ(breaker->currentCol.size(), 1u) << "standing on it claims it once";
}

TEST_F(HexDestroyerTest, FlickersThroughFourStagesThenLeavesPlay) {
  GameObject* tile = Tile();
  GameObject* neighbour = Tile(Vector3(2.0f, 0.0f, 0.0f));
  Touch(*breaker, tile);

  // Stage ends and the change each frame of the stage adds to red, green and blue.
  const struct {
    float end;
    float delta;
  } stages[] = {{0.3f, 0.02f}, {0.6f, -0.04f}, {0.9f, 0.02f}, {1.2f, -0.04f}};
  // Each stage covers 19 frames, so red moves by +0.38, -0.76, +0.38 and -0.76 in turn and ends
  // 0.76 below its start.
  for (int frame = 1; frame <= kLastStageFrame; ++frame) {
    const float t = static_cast<float>(frame) * kFrame;
    // Takes the first stage whose end has not passed: frame 19 at 0.297 s is in the first, frame
    // 20 at 0.3125 s in the second. The loop ends before 1.2 s, so a stage is found every time.
    const float delta = std::find_if(std::begin(stages), std::end(stages), [t](auto s) { return t <= s.end; })->delta;
    const Color before = Look(tile).color();
    Frames(1);
    const Material& look = Look(tile);
    SCOPED_TRACE(frame);
    EXPECT_NEAR(look.color().x - before.x, delta, 1e-5f);
    EXPECT_NEAR(look.color().z - before.z, delta, 1e-5f);
    EXPECT_FLOAT_EQ(look.color().w, tile_fade::kFadeAlpha);
    ASSERT_EQ(breaker->currentCol.size(), 1u);
    EXPECT_FLOAT_EQ(breaker->counters.at(0), t);
  }
  const Material& look = Look(tile);
  EXPECT_EQ(look.GetInt("_SrcBlend"), 1);
  EXPECT_EQ(look.GetInt("_DstBlend"), 0);
  EXPECT_EQ(look.GetInt("_ZWrite"), 1);
  EXPECT_EQ(look.renderQueue(), -1);
  EXPECT_EQ(Look(neighbour).color(), Color(kGrey, kGrey, kGrey, 1.0f)) << "only the tile's own instance changes";

  Frames(1);  // 1.203 s
  EXPECT_TRUE(breaker->currentCol.empty());
  EXPECT_TRUE(breaker->counters.empty());
  EXPECT_TRUE(Sinking(tile));
  // The tile keeps the claimed tag after it leaves the lists, so a touch while it sinks does not
  // claim it again.
  EXPECT_EQ(tile->tag(), "Ex");
}

TEST_F(HexDestroyerTest, SinksForOneSecondOfRealTimeThenIsDestroyed) {
  GameObject* tile = Tile(Vector3(3.0f, 2.0f, -1.0f));
  // The handle turns false once the tile is destroyed, which the raw pointer cannot show.
  const Handle<GameObject> handle(tile);
  Touch(*breaker, tile);
  Frames(kRemovalFrame);
  ASSERT_TRUE(Sinking(tile));
  // The removal frame itself does not move the tile; sinking begins with the next one.
  EXPECT_FLOAT_EQ(tile->transform().position().y, 2.0f);

  LogCapture log;
  Frames(kSinkFrames - 1);
  ASSERT_TRUE(handle) << "destroyed early";
  const Vector3 p = tile->transform().position();
  // At 5 units a second, 63 frames of 1/64 s take it down by about 4.92, from 2 to about -2.92.
  EXPECT_FLOAT_EQ(p.y, 2.0f - static_cast<float>(kSinkFrames - 1) * 5.0f * kFrame);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.z, -1.0f);
  EXPECT_EQ(log.Count(Vector3Text(p)), 1u);
  EXPECT_EQ(log.lines().back().level, LogLevel::Debug);

  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(breaker->DestroyableObject.empty());
}

TEST_F(HexDestroyerTest, AnEntryThatSlidesIntoARemovedSlotWaitsForTheNextFrame) {
  GameObject* first = Tile();
  GameObject* second = Tile(Vector3(2.0f, 0.0f, 0.0f));
  Touch(*breaker, first);
  Frames(1);
  Touch(*breaker, second);
  // That makes 76 frames for the first tile and 75 for the second, which was touched a frame
  // later; the next frame takes the first one out.
  Frames(kRemovalFrame - 2);
  ASSERT_EQ(breaker->counters.size(), 2u);
  const float secondBefore = breaker->counters.at(1);

  Frames(1);  // the first entry leaves play; the second moves into slot 0
  ASSERT_EQ(breaker->currentCol.size(), 1u);
  EXPECT_EQ(breaker->currentCol.at(0), Handle<GameObject>(second));
  // The pass over the lists has already gone by slot 0 when the second entry moves into it, so
  // that entry gains no time in this frame.
  EXPECT_FLOAT_EQ(breaker->counters.at(0), secondBefore);
  Frames(1);
  EXPECT_FLOAT_EQ(breaker->counters.at(0), secondBefore + kFrame);
}

TEST_F(HexDestroyerTest, TimeScaleZeroFreezesTheBreakUpButNotTheRealTimeWait) {
  GameObject* tile = Tile();
  const Handle<GameObject> handle(tile);
  Touch(*breaker, tile);
  Frames(10);

  engine.SetTimeScale(0.0f);
  // Far more frames than a break-up takes, yet the counter stays at 10/64 s because it adds scaled
  // time.
  Frames(200);
  ASSERT_EQ(breaker->currentCol.size(), 1u);
  EXPECT_FLOAT_EQ(breaker->counters.at(0), 10 * kFrame);

  engine.SetTimeScale(1.0f);
  // The 10 frames counted before the freeze still stand, so 67 more reach the removal.
  Frames(kRemovalFrame - 10);
  ASSERT_TRUE(Sinking(tile));
  const float y = tile->transform().position().y;
  // Stopped only after the removal, so the wait before destruction is now the one thing still
  // running; it counts real time and ends on the 64th frame.
  engine.SetTimeScale(0.0f);
  Frames(kSinkFrames - 1);
  ASSERT_TRUE(handle);
  EXPECT_FLOAT_EQ(tile->transform().position().y, y) << "no sinking while the game stands still";
  Frames(1);
  EXPECT_FALSE(handle) << "the real-time wait ends all the same";
}

TEST_F(HexDestroyerTest, GoesOnPastATileDestroyedUnderIt) {
  GameObject* doomed = Tile();
  GameObject* kept = Tile(Vector3(2.0f, 0.0f, 0.0f));
  const Handle<GameObject> keptHandle(kept);
  Touch(*breaker, doomed);
  Touch(*breaker, kept);
  Frames(10);
  // The entry of the destroyed tile stays in the lists and goes on counting; only its colour
  // change is skipped.
  engine.Destroy(doomed);

  LogCapture log;
  // 78 frames in all: the doomed entry goes on the 77th, and the kept one, having slid into its
  // slot, on the 78th.
  Frames(kRemovalFrame - 10 + 1);  // the second entry of a pair goes one frame after the first
  EXPECT_TRUE(breaker->currentCol.empty());
  EXPECT_TRUE(breaker->counters.empty());
  EXPECT_TRUE(Sinking(kept));
  Frames(kSinkFrames + 1);
  EXPECT_FALSE(keptHandle);
  EXPECT_TRUE(breaker->DestroyableObject.empty());
  for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  EXPECT_GT(log.Count("entry 0 has no tile any more; colour skipped"), 0u);
}

// An index past the lists (the lists out of step, or a caller's mistake) is skipped with a
// warning that names it; the tiles that are in step go on breaking.
TEST_F(HexDestroyerTest, AnEntryPastItsListsIsSkippedWithAWarning) {
  GameObject* tile = Tile();
  Touch(*breaker, tile);
  LogCapture log;
  // One index past the end and one below zero; both are refused before any time is added, so the
  // counter stays at 0.
  breaker->DestroyHexAnim(tile, 3);
  breaker->DestroyHexAnim(tile, -1);
  EXPECT_EQ(log.Count("past its lists"), 2u);
  EXPECT_EQ(breaker->counters, std::vector<float>{0.0f});

  // Puts the lists out of step by hand: two tiles against one counter. Entry 0 still has both and
  // must break up on time.
  breaker->currentCol.emplace_back(Tile(Vector3(2.0f, 0.0f, 0.0f)));  // a tile without a counter
  Frames(kRemovalFrame);
  EXPECT_TRUE(Sinking(tile));
  EXPECT_GT(log.Count("entry 1 is past its lists (2 tiles, 1 counters)"), 0u);
}

TEST_F(HexDestroyerTest, StartPlatformEntersTheBreakUpOnceWhenTheMatchStarts) {
  GameObject* platform = engine.CreateGameObject("StartPlatform");
  std::vector<Handle<GameObject>> tiles;
  for (int i = 0; i < 3; ++i) tiles.emplace_back(Tile(Vector3(2.0f * i, 3.0f, 0.0f), "Untagged", platform));
  Frames(30);
  EXPECT_TRUE(breaker->currentCol.empty()) << "the countdown leaves the platform alone";

  GameController::gameStarted = true;
  // The first frame after the flag is set queues the platform's tiles in the order they were made.
  Frames(1);
  EXPECT_EQ(breaker->currentCol, tiles);
  EXPECT_TRUE(breaker->started);
  // The frame that queued the tiles added no time to them, so 76 more bring them just to their
  // last flicker frame.
  Frames(kRemovalFrame - 1);
  EXPECT_EQ(breaker->currentCol.size(), 3u) << "queued once";
  Frames(2);  // a tile that slides into a removed one's slot goes a frame later
  EXPECT_TRUE(breaker->currentCol.empty());
  // The order differs from the queue's: the first tile goes, the second slides into its slot and
  // is passed over, the third goes in the same frame, and the second follows a frame later.
  EXPECT_TRUE(std::is_permutation(tiles.begin(), tiles.end(), breaker->DestroyableObject.begin(),
                                  breaker->DestroyableObject.end()));
  // Platform tiles are queued without a claim by touch, so their tag does not change.
  EXPECT_EQ(tiles.at(0)->tag(), "Untagged");
  Frames(kSinkFrames);
  EXPECT_TRUE(std::none_of(tiles.begin(), tiles.end(), [](const auto& t) { return static_cast<bool>(t); }));

  // A breaker that starts while the match runs queues the platform in its start hook.
  GameObject* second = engine.CreateGameObject("StartPlatform");
  Tile(Vector3(0.0f), "Untagged", second);
  // Both platforms have the same name; with the first one inactive, the second is the one left for
  // the late breaker to find.
  platform->SetActive(false);
  HexDestroyer* late = engine.CreateGameObject("Late")->AddComponent<HexDestroyer>();
  Frames(1);
  ASSERT_EQ(late->counters.size(), 1u);
  // Queued in the start hook, the tile is counted in that same frame, unlike the tiles queued when
  // the match began.
  EXPECT_FLOAT_EQ(late->counters.at(0), kFrame);
}

TEST_F(HexDestroyerTest, PlayerHopsOffOnlyTheTileItStandsOn) {
  GameController::gameStarted = true;
  const struct {
    bool grounded;
    bool onThisTile;
    PlayerMove::PlayerStatus before;
    bool hops;
  } cases[] = {{true, true, PlayerMove::normal, true},
               {false, true, PlayerMove::normal, false},
               {true, false, PlayerMove::normal, false},
               {true, true, PlayerMove::jump, false}};
  // A hop needs all three: the player grounded, standing on the very tile that breaks, and in the
  // normal status. One already jumping is not sent up again.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grounded " << c.grounded << ", on this tile " << c.onThisTile
                                    << ", status " << c.before);
    GameObject* tile = Tile();
    Touch(*breaker, tile);
    manager->grounded = c.grounded;
    manager->currentGround = c.onThisTile ? tile : nullptr;
    Frames(kRemovalFrame - 1);
    // Set just before the removal frame, so nothing in the flicker frames can change the status
    // under test.
    move->pp = c.before;
    // The sources keep counting from case to case, so each case compares with the counts before
    // its removal frame.
    const int jumps = jumpSource->playCount();
    const int breaks = hexSource->playCount();
    Frames(1);
    EXPECT_EQ(jumpSource->playCount(), jumps + (c.hops ? 1 : 0));
    EXPECT_EQ(move->pp, c.hops ? PlayerMove::jump : c.before);
    // The break sound plays whether or not the player hops.
    EXPECT_EQ(hexSource->playCount(), breaks + 1) << "the break sound";
    // A hop leaves the status at jump, which would carry over into the next case.
    move->pp = PlayerMove::normal;
  }
}

}  // namespace
