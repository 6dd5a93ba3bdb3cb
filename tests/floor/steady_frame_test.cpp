// A steady frame of play allocates nothing: a character resting on tiles (contacts every step),
// a spinning coin, a touched tile setting its blend mode and colour every frame, and finds by
// name and tag every frame, as the camera and the controls do.
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/autopilot.h"
#include "app/game_session.h"
#include "content/game_statics.h"
#include "content/tunables.h"
#include "floor/coin.h"
#include "floor/tile_fade.h"
#include "floor_fixture.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/standings.h"
#include "match/stored_keys.h"
#include "platform/core/recycling.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the test program; the tests only read the difference. Every
// unaligned form is replaced together, so each delete meets the new it belongs to (the sanitizer
// build checks that pairing, and the standard library and the GL driver use the nothrow form too).
namespace {
void* CountedAllocation(std::size_t size) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* CountedOrThrow(std::size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
}  // namespace
void* operator new(std::size_t size) { return CountedOrThrow(size); }
void* operator new[](std::size_t size) { return CountedOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Sets its tile's fade stage every frame without ever finishing, as a touched tile does.
class EndlessFade final : public Behaviour {
 public:
  void Update() override {
    float elapsed = 0.1f;
    tile_fade::Fade(*gameObject(), elapsed);
    found = GameObject::FindWithTag("Player") != nullptr && GameObject::Find("Player") != nullptr;
  }
  bool found = false;
};

using SteadyFrameTest = FloorFixture;

TEST_F(SteadyFrameTest, ASteadyFrameOfPlayAllocatesNothing) {
  for (int x = -2; x <= 2; ++x) {
    for (int z = -2; z <= 2; ++z) Tile(Vector3(x * 1.8f, 0.0f, z * 1.6f));
  }
  GameObject* player = engine.CreateGameObject("Player");
  player->SetTag("Player");
  player->transform().SetPosition({0.0f, 1.2f, 0.0f});
  player->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
  player->AddComponent<CapsuleCollider>();
  GameObject* coin = engine.CreateGameObject("Coin");
  coin->SetTag("Coin");
  coin->transform().SetPosition({1.8f, 1.0f, 0.0f});
  coin->AddComponent<SphereCollider>()->SetTrigger(true);
  coin->AddComponent<Coin>();
  auto* fade = Tile(Vector3(3.6f, 0.0f, 3.2f))->AddComponent<EndlessFade>();

  Frames(120);  // settled: every list has grown to what the scene needs
  ASSERT_TRUE(fade->found);
  const long before = g_allocations.load();
  Frames(60);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

// The real game scene, the ad manager and the SDK stand-ins included: a frame of the menu and
// of the match's first second on level 7 (characters on the flickering start platform, coins
// turning, the ad manager asking its SDK every frame) allocates nothing.
TEST(SteadyMatchTest, TheRealSceneAllocatesNothingInTheMenuOrTheMatchsFirstSecond) {
  ResetGameStatics();
  PrefsStore::Install(nullptr);
  Stored::Level.Set(7);
  {
    GameSession session(GameSessionOptions{.seed = 1});
    constexpr float kFrame = 1.0f / 60.0f;
    auto allocationsOver = [&](int frames) {
      const long before = g_allocations.load();
      for (int i = 0; i < frames; ++i) session.Frame(kFrame);
      return g_allocations.load() - before;
    };
    allocationsOver(120);  // the lists of the scene grow to their size
    EXPECT_EQ(allocationsOver(60), 0) << "in the menu";
    ASSERT_TRUE(PressButton(SceneName::StartButton));
    for (int frames = 0; frames < 1200 && !GameController::gameStarted; ++frames) session.Frame(kFrame);
    ASSERT_TRUE(GameController::gameStarted);
    session.Frame(kFrame);  // the start platform is claimed: its tiles take materials of their own
    EXPECT_EQ(allocationsOver(30), 0) << "while the platform flickers under the characters";
  }
  ResetGameStatics();
}

// The same scene over a whole level-7 match with the autopilot, from the press of the start
// button to the end card: no frame allocates. Not the first claims and sinkings (the level made
// room for them as it was built), nor a character leaving the match (its standing, its log line,
// its colliders leaving the world).
TEST(SteadyMatchTest, AWholeLevelSevenMatchAllocatesNothing) {
  if (!kRecyclesBlocks) GTEST_SKIP() << "blocks are not recycled under AddressSanitizer";
  ResetGameStatics();
  PrefsStore::Install(nullptr);
  Stored::Level.Set(7);
  // A player who has played before: a fresh settings store makes its first coin's key.
  Stored::Coin.Set(100);
  {
    GameSession session(GameSessionOptions{.seed = 1});
    Autopilot autopilot(session.input(), Tunables::Load("match"));
    constexpr float kFrame = 1.0f / 60.0f;
    session.Frame(kFrame);
    long made = 0;
    int frames = 0;
    int firstAllocating = -1;
    auto frame = [&] {
      const long before = g_allocations.load();
      autopilot.Steer();
      session.Frame(kFrame);
      if (g_allocations.load() != before && firstAllocating < 0) firstAllocating = frames;
      made += g_allocations.load() - before;
      ++frames;
    };
    ASSERT_TRUE(PressButton(SceneName::StartButton));
    while (!GameController::gameStarted && frames < 1200) frame();
    ASSERT_TRUE(GameController::gameStarted);
    while (GameController::gameStarted && frames < 300 * 60) frame();
    EXPECT_FALSE(GameController::gameStarted) << "the match ends";
    EXPECT_GE(Standings::eliminations.size(), size_t{2}) << "characters left during the match";
    EXPECT_EQ(made, 0) << "the first at frame " << firstAllocating << " of " << frames;
  }
  ResetGameStatics();
}

}  // namespace
