// Physics on Bullet: resting heights, contacts and triggers while running, rays, enabling and
// disabling, kinematic switching, forces, rotation locks, moving static tiles, destruction in
// the middle of a contact, and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics.h"
#include "platform/core/physics_world.h"

namespace {

// Shorter than the fixed step of 0.02 s, so 60 frames hold 50 fixed steps and some frames hold
// none. Tests that need a step to have happened therefore run several frames or wait for its
// effect.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kTileTop = 0.1f;  // tiles at y = 0, 0.2 high
// Twice the 0.866 from a tile's centre to its flat side, about 1.732, so tiles this far apart
// along z share an edge.
const float kTileStep = std::sqrt(3.0f);  // centre to centre across flat sides (radius 1)

// Appends "<hook> <other>" for every physics hook of its object.
class Recorder : public Behaviour {
 public:
  // Collision and trigger hooks go into the same list in the order they are called, so tests can
  // compare the order of events as well as count them.
  std::vector<std::string> events;
  // Runs inside the physics hook and again for later events, so a handler has to stand being
  // called more than once.
  std::function<void(Recorder&, const std::string& event)> onEvent;

  void OnCollisionEnter(const Collision& c) override { Note("Enter", c.gameObject->name()); }
  void OnCollisionStay(const Collision& c) override { Note("Stay", c.gameObject->name()); }
  void OnCollisionExit(const Collision& c) override { Note("Exit", c.gameObject->name()); }
  void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.gameObject()->name()); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject()->name()); }

  // Compares whole texts, so "Enter Pig" does not count a "TriggerEnter Pig".
  size_t Count(const std::string& event) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
  }

 private:
  // The event is stored before the handler runs, so the handler finds it in the list. The handler
  // gets the local string, not the list's element, which would dangle if the list grew meanwhile.
  void Note(const char* hook, const std::string& other) {
    const std::string event = std::string(hook) + " " + other;
    events.push_back(event);
    if (onEvent) onEvent(*this, event);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts with its own engine and an
  // empty Bullet world.
  Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};

  // The tile gets no Rigidbody, which makes it a static body. Tests that move it do so through its
  // transform.
  GameObject* Tile(const std::string& name, const Vector3& position) {
    GameObject* tile = engine.CreateGameObject(name);
    tile->transform().SetPosition(position);
    tile->AddComponent<HexCollider>();
    return tile;
  }

  // A 2-high capsule of radius 0.5 centred on its object, kept upright.
  GameObject* Character(const std::string& name, const Vector3& position) {
    // The origin is the middle of the capsule, so on an unscaled tile the object rests at y =
    // kTileTop + 1 = 1.1 and its feet are 1 below it.
    GameObject* o = engine.CreateGameObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    o->AddComponent<CapsuleCollider>();
    return o;
  }

  // Runs frames until `done` holds; returns the frames it took (`limit` if it never held).
  int RunUntil(const std::function<bool()>& done, int limit) {
    // The condition is asked before each frame, so one that already holds takes 0 frames. Several
    // tests also move objects inside it, which gives one move ahead of each frame. At the limit it
    // is not asked again, so a result equal to the limit counts as a failure and callers assert
    // that it is less.
    int frames = 0;
    while (frames < limit && !done()) {
      engine.Frame(kDt);
      ++frames;
    }
    return frames;
  }
  // With a condition that does not come true, the loop runs exactly the given number of frames.
  void Run(int frames) { RunUntil([] { return false; }, frames); }

  // Runs until the body has been still for half a second.
  int Settle(Rigidbody& body, int limit = 600) {
    // Counts still frames in a row and starts again at any faster one, so the brief stop at the
    // top of a bounce does not pass for rest. 30 frames of 1/60 s make the half second.
    int still = 0;
    return RunUntil([&] {
      still = glm::length(body.velocity()) < 0.01f ? still + 1 : 0;
      return still >= 30;
    }, limit);
  }
};

// ---------------------------------------------------------------- resting

struct RestCase {
  const char* name;
  // The test builds a capsule for Capsule and a sphere for any other value, so a new shape here
  // needs a branch there too.
  Collider::Shape shape;
  Vector3 center;         // collider centre on its object
  Vector3 tileScale;
  bool colliderFirst;     // collider added before the body
  float expectedY;        // where the object comes to rest
};

class PhysicsRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsRestTest, ComesToRestOnTheTileAtTheRightHeight) {
  const RestCase& c = GetParam();
  Tile("Tile", {0, 0, 0})->transform().SetLocalScale(c.tileScale);
  GameObject* o = engine.CreateGameObject("Body");
  // Each case drops from 1.5 above its expected height, so the body has to fall and be stopped by
  // the tile instead of just staying where it was put.
  o->transform().SetPosition({0, c.expectedY + 1.5f, 0});
  auto addCollider = [&] {
    // The two branches give unrelated pointer types, and a conditional expression needs a common
    // one, so one side is cast to the base class.
    Collider* collider = c.shape == Collider::Shape::Capsule ? static_cast<Collider*>(o->AddComponent<CapsuleCollider>())
                                                             : o->AddComponent<SphereCollider>();
    collider->SetCenter(c.center);
  };
  if (c.colliderFirst) addCollider();
  auto* body = o->AddComponent<Rigidbody>();
  body->SetConstraints(kFreezeRotation);
  if (!c.colliderFirst) addCollider();

  const int limit = 600;
  // Settle returns the limit when the body never came to rest, hence the strict comparison before
  // the heights are checked.
  ASSERT_LT(Settle(*body, limit), limit);
  EXPECT_NEAR(o->transform().position().y, c.expectedY, 0.003f);
  EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-3f);
}

// The expected height is the tile's top plus the distance from the object's origin to the
// collider's lowest point. A capsule gives 0.1 + 1 = 1.1, one with its centre raised by 1 gives
// 0.1, and a sphere gives 0.1 + 0.5 = 0.6. Scaling the tile by 5 in y lifts its top to 0.5, so the
// capsule rests at 1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsRestTest,
    ::testing::Values(RestCase{"Capsule", Collider::Shape::Capsule, {0, 0, 0}, {1, 1, 1}, false, kTileTop + 1.0f},
                      RestCase{"CapsuleFeetAtOrigin", Collider::Shape::Capsule, {0, 1, 0}, {1, 1, 1}, false, kTileTop},
                      RestCase{"ColliderBeforeBody", Collider::Shape::Capsule, {0, 0, 0}, {1, 1, 1}, true, kTileTop + 1.0f},
                      RestCase{"Sphere", Collider::Shape::Sphere, {0, 0, 0}, {1, 1, 1}, false, kTileTop + 0.5f},
                      RestCase{"ThickScaledTile", Collider::Shape::Capsule, {0, 0, 0}, {1.5f, 5, 1.5f}, false, 5 * kTileTop + 1.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- running

TEST_F(PhysicsTest, RunningByTransformGetsBeginPersistEndForEachTileInOrder) {
  constexpr int kTiles = 5;
  for (int i = 0; i < kTiles; ++i) Tile("T" + std::to_string(i), {0, 0, i * kTileStep});
  GameObject* runner = Character("Runner", {0, kTileTop + 1.0f, 0});
  auto* recorder = runner->AddComponent<Recorder>();
  // The runner lands before the run starts, so the Enter for T0 is already recorded and the fall
  // does not spoil the height range measured below.
  Settle(*runner->GetComponent<Rigidbody>());

  // The centre of the last tile, 4 * 1.732 = 6.93. The run stops while the runner still stands
  // there, so T4 gets no Exit.
  const float goal = (kTiles - 1) * kTileStep;
  float lowest = 1e9f, highest = -1e9f;
  const int limit = 600;
  const int frames = RunUntil([&] {
    // Moves 0.05 a frame, which takes about 139 moves to reach the goal, well inside the limit.
    // The heights read next are those the previous frame's physics left, since this move is along
    // z.
    runner->transform().Translate(Vector3(0, 0, 3.0f * kDt));
    lowest = std::min(lowest, runner->transform().position().y);
    highest = std::max(highest, runner->transform().position().y);
    return runner->transform().position().z >= goal;
  }, limit);
  ASSERT_LT(frames, limit);

  // Smooth: the runner neither sinks into the floor nor bounces off it.
  EXPECT_NEAR(lowest, kTileTop + 1.0f, 0.03f);
  EXPECT_NEAR(highest, kTileTop + 1.0f, 0.03f);

  size_t previousBegin = 0;
  for (int i = 0; i < kTiles; ++i) {
    const std::string tile = "T" + std::to_string(i);
    std::vector<std::string> kinds;
    size_t firstIndex = recorder->events.size();
    for (size_t e = 0; e < recorder->events.size(); ++e) {
      const std::string& event = recorder->events[e];
      // An event ends with the other object's name, so a matching end picks out this tile's
      // events. The size test comes first because the unsigned subtraction would wrap on a shorter
      // event and compare would throw.
      if (event.size() <= tile.size() || event.compare(event.size() - tile.size(), tile.size(), tile) != 0) continue;
      // The index of the tile's first event, which is its Enter if the checks below hold, is kept
      // for comparing the order of tiles.
      if (kinds.empty()) firstIndex = e;
      kinds.push_back(event.substr(0, event.find(' ')));
    }
    ASSERT_FALSE(kinds.empty()) << tile << " was never touched";
    EXPECT_EQ(kinds.front(), "Enter") << tile;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Enter"), 1) << tile;
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), "Stay"), 0) << tile;
    // True for T0 to T3, which the runner has crossed, and false for T4, where it stops. The same
    // flag decides both whether Exit comes last and whether there is one at all.
    const bool left = i < kTiles - 1;
    EXPECT_EQ(kinds.back() == "Exit", left) << tile;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Exit"), left ? 1 : 0) << tile;
    // Just the beginnings are compared, because near a shared edge the capsule can touch the next
    // tile before it leaves the one behind.
    if (i > 0) {
      EXPECT_GT(firstIndex, previousBegin) << tile << " was touched before the tile behind it";
    }
    previousBegin = firstIndex;
  }
}

// ---------------------------------------------------------------- triggers

TEST_F(PhysicsTest, CharacterFallingIntoLavaGetsOneTriggerEnter) {
  GameObject* lava = engine.CreateGameObject("Lava");
  lava->transform().SetPosition({0, -5, 0});
  auto* volume = lava->AddComponent<BoxCollider>();
  volume->SetSize({20, 2, 20});
  // A trigger reports overlaps without holding anything up, so the character sinks into the volume
  // until its own handler stops it.
  volume->SetTrigger(true);
  auto* lavaRecorder = lava->AddComponent<Recorder>();
  GameObject* character = Character("Bunny", {0, 0, 0});
  auto* recorder = character->AddComponent<Recorder>();
  // Frozen where it lands, as an eliminated character is: kinematic, capsule off.
  recorder->onEvent = [](Recorder& r, const std::string&) {
    // Being kinematic ends the fall, and switching the capsule off ends the overlap. Both happen
    // inside the hook, while the physics events are still being handed out.
    r.GetComponent<Rigidbody>()->SetKinematic(true);
    r.GetComponent<Collider>()->SetEnabled(false);
  };

  const int limit = 300;
  ASSERT_LT(RunUntil([&] { return !recorder->events.empty(); }, limit), limit);
  const float frozenAt = character->transform().position().y;
  // The lava's top is at -5 + 1 = -4 and the capsule reaches 1 below its centre, so they first
  // overlap once the centre is just under -3.
  EXPECT_LT(frozenAt, -3.0f);
  // A further second gives a late fall or a second event time to show up.
  Run(60);
  EXPECT_FLOAT_EQ(character->transform().position().y, frozenAt);
  // The character switched its own capsule off, so it hears no exit. The partner does, as the next
  // check shows.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"TriggerEnter Lava"}));
  // The lava hears the capsule leave when it is switched off.
  EXPECT_EQ(lavaRecorder->events, (std::vector<std::string>{"TriggerEnter Bunny", "TriggerExit Bunny"}));
}

TEST_F(PhysicsTest, TriggerChildMovesWithItsBodyAndNeverMeetsItsOwnCapsule) {
  Tile("Tile", {0, 0, 0});
  GameObject* character = Character("Cat", {0, 3, 0});
  GameObject* feet = engine.CreateGameObject("Feet", character);
  // Puts the sensor's centre at the capsule's lowest point, so the two overlap the whole time.
  // Meeting its own capsule would show up as a "TriggerEnter Cat".
  feet->transform().SetLocalPosition({0, -1, 0});
  auto* sensor = feet->AddComponent<SphereCollider>();
  sensor->SetRadius(0.3f);
  sensor->SetTrigger(true);
  auto* recorder = feet->AddComponent<Recorder>();

  Settle(*character->GetComponent<Rigidbody>());
  // The list is compared whole, so a second enter, an exit or an event from the character's own
  // capsule would fail here.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"TriggerEnter Tile"}));
  // The body rests at 1.1 and the child sits 1 below it, so it must end up level with the tile's
  // top.
  EXPECT_NEAR(feet->transform().position().y, kTileTop, 0.03f);
}

// ---------------------------------------------------------------- rays

TEST_F(PhysicsTest, RayFromInsideTheCapsuleHitsTheTileBelow) {
  GameObject* tile = Tile("Tile", {0, 0, 0});
  GameObject* character = Character("Bear", {0, kTileTop + 1.0f, 0});
  Settle(*character->GetComponent<Rigidbody>());
  const Vector3 from = character->transform().position();

  RaycastHit hit;
  // From the resting centre at about 1.1 the tile's top is 1.0 away, so a reach of 1.1 gets there
  // and the 0.9 used below does not.
  ASSERT_TRUE(Physics::Raycast(from, vec3::kDown, hit, 1.1f));
  EXPECT_EQ(hit.gameObject(), tile);
  EXPECT_NEAR(hit.distance, from.y - kTileTop, 0.01f);
  EXPECT_NEAR(hit.point.y, kTileTop, 0.01f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // Too short to reach the tile, and the capsule itself is never hit.
  EXPECT_FALSE(Physics::Raycast(from, vec3::kDown, hit, 0.9f));
  // The same hit object held the tile from the earlier cast, so this shows that a miss clears it
  // and leaves no stale collider behind.
  EXPECT_FALSE(hit.collider);
  EXPECT_FALSE(Physics::Raycast(from, vec3::kForward, 5.0f));
  // Bad input answers "no hit".
  EXPECT_FALSE(Physics::Raycast(from, vec3::kZero, 5.0f));
  EXPECT_FALSE(Physics::Raycast(from, Vector3(NAN, -1, 0), 5.0f));
  EXPECT_FALSE(Physics::Raycast(from, vec3::kDown, -1.0f));
}

TEST_F(PhysicsTest, RaysSkipTriggersUnlessAskedTo) {
  GameObject* coin = engine.CreateGameObject("Coin");
  coin->transform().SetPosition({0, 1, 0});
  coin->AddComponent<SphereCollider>()->SetTrigger(true);
  Tile("Tile", {0, 0, 0});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, vec3::kDown, hit, 10.0f));
  EXPECT_EQ(hit.gameObject()->name(), "Tile");
  Physics::SetQueriesHitTriggers(true);
  // The result is kept and the setting put back before anything is asserted, because a failing
  // ASSERT_TRUE returns at once and would leave trigger queries switched on.
  const bool hitCoin = Physics::Raycast({0, 5, 0}, vec3::kDown, hit, 10.0f);
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(hitCoin);
  EXPECT_EQ(hit.gameObject()->name(), "Coin");
  // The coin's centre is at 1 and its radius is 0.5, so from a height of 5 the ray travels 5 - 1.5
  // = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
}

// A static trigger that only spins keeps its box; one that moves is met where it is now.
TEST_F(PhysicsTest, SpinningCoinStaysPutAndAMovedOneIsMetAtItsNewPlace) {
  Tile("Tile", {0, 0, 0});
  GameObject* character = Character("Bunny", {0, 1.2f, 0});
  auto* recorder = character->AddComponent<Recorder>();
  GameObject* coin = engine.CreateGameObject("Coin");
  coin->transform().SetPosition({3, 1, 0});
  coin->AddComponent<SphereCollider>()->SetTrigger(true);
  auto coinHit = [](const Vector3& from) {
    RaycastHit hit;
    // The coin is a trigger, so rays see it just while this is on. It is switched back before
    // returning so that other queries keep skipping triggers.
    Physics::SetQueriesHitTriggers(true);
    const bool found = Physics::Raycast(from, vec3::kDown, hit, 3.0f);
    Physics::SetQueriesHitTriggers(false);
    // The hit object is looked at only after a hit. The name is compared because the ray may end
    // on the tile instead, which must not count as finding the coin.
    return found && hit.gameObject()->name() == "Coin";
  };
  // 60 turns of 9 degrees make one and a half full turns. The sphere is centred on its object, so
  // none of them changes where it is.
  for (int i = 0; i < 60; ++i) {
    coin->transform().Rotate(vec3::kUp, 9.0f, Space::World);
    engine.Frame(kDt);
  }
  EXPECT_EQ(recorder->Count("TriggerEnter Coin"), 0u);
  EXPECT_TRUE(coinHit({3, 2.5f, 0}));

  coin->transform().SetPosition({0, 1, 0});  // onto the character
  // Three frames last 0.05 s, enough for at least two fixed steps, whereas a single frame might
  // hold none and leave the overlap unreported.
  Run(3);
  for (int i = 0; i < 30; ++i) {  // spinning around the character: no new enter, no exit
    coin->transform().Rotate(vec3::kUp, 9.0f, Space::World);
    engine.Frame(kDt);
  }
  // The single enter comes from the move onto the character. Updating the coin on every spin must
  // not take it out of the world and back, which would add exits and enters here.
  EXPECT_EQ(recorder->Count("TriggerEnter Coin"), 1u);
  EXPECT_EQ(recorder->Count("TriggerExit Coin"), 0u);
  EXPECT_FALSE(coinHit({3, 2.5f, 0}));
  coin->transform().SetPosition({-3, 1, 0});
  Run(3);
  EXPECT_EQ(recorder->Count("TriggerExit Coin"), 1u);
  EXPECT_TRUE(coinHit({-3, 2.5f, 0}));

  // A sphere off its object's centre goes round when the object turns.
  coin->transform().SetRotation(kIdentityRotation);
  // With the rotation reset, the local offset lies along the world's x axis, so the sphere goes
  // from x = -3 to -3 + 2 = -1.
  coin->GetComponent<SphereCollider>()->SetCenter({2, 0, 0});
  Run(1);
  EXPECT_TRUE(coinHit({-1, 2.5f, 0}));
  // A quarter turn about the y axis carries the offset (2, 0, 0) to (0, 0, -2), so the sphere
  // moves from (-1, 1, 0) to (-3, 1, -2) although the object's position stays the same.
  coin->transform().Rotate(vec3::kUp, 90.0f, Space::World);
  Run(1);
  EXPECT_FALSE(coinHit({-1, 2.5f, 0}));
  EXPECT_TRUE(coinHit({-3, 2.5f, -2}));
}

TEST_F(PhysicsTest, RaysFindEveryTileOfALargeFloorAfterItArrives) {
  // Enough tiles that the broadphase rebuilds its tree of resting objects once they are in.
  GameObject* level = engine.CreateGameObject("Level");
  // Building under an inactive parent holds the 576 tiles back until SetActive(true) brings them
  // all in together.
  level->SetActive(false);
  std::vector<GameObject*> tiles;
  for (int x = 0; x < 24; ++x) {
    for (int z = 0; z < 24; ++z) {
      GameObject* tile = engine.CreateGameObject("T", level);
      // Columns of radius 1 hexes are 1.5 apart and odd columns are shifted by half a tile, so
      // neighbours meet along their sides without overlapping.
      tile->transform().SetPosition({x * 1.5f, 0, (z + (x & 1) * 0.5f) * kTileStep});
      tile->AddComponent<HexCollider>();
      tiles.push_back(tile);
    }
  }
  level->SetActive(true);
  Run(5);
  tiles[100]->transform().Translate(Vector3(0, -1, 0));  // one moved after the rebuild
  Run(1);
  for (GameObject* tile : tiles) {
    RaycastHit hit;
    // Measured from where the tile is now, so the one that was lowered gets the same check as the
    // rest: the top is 1 - 0.1 = 0.9 below the start.
    const Vector3 above = tile->transform().position() + Vector3(0, 1, 0);
    ASSERT_TRUE(Physics::Raycast(above, vec3::kDown, hit, 1.5f)) << above.x << " " << above.z;
    EXPECT_EQ(hit.gameObject(), tile);
    EXPECT_NEAR(hit.distance, 1.0f - kTileTop, 1e-4f);
  }
}

struct ShapeRayCase {
  const char* name;
  Collider::Shape shape;
  // Applied before the collider is added. HexTurned uses 90 degrees to bring a flat side, normally
  // facing z, round to face the ray along x.
  Vector3 eulerAngles;
  float scale;
  Vector3 origin;
  // Has to be of unit length, because the test multiplies it by a distance to move the ray's start
  // closer.
  Vector3 direction;
  // From the origin to the surface. For CapsuleCap the ray passes at y = 0.8, which is 0.3 above
  // the cap's centre at 0.5. With radius 0.5 the surface is at x = 0.4, so the distance is 5 - 0.4
  // = 4.6 and the normal is (0.4, 0.3) / 0.5 = (0.8, 0.6).
  float distance;
  Vector3 normal;  // zero: not checked (the ray meets an edge or corner)
};

// Radius 1 hex (flat sides 0.866 out on z), 2-unit box, capsule of radius 0.5 and height 2,
// sphere of radius 0.5; all centred on the origin.
const ShapeRayCase kShapeRays[] = {
    {"HexSlantedSide", Collider::Shape::HexPrism, {}, 1, {5, 0, 0.2f}, {-1, 0, 0}, 5 - (1 - 0.1f / 0.8660254f), {0.8660254f, 0, 0.5f}},
    {"HexFlatSide", Collider::Shape::HexPrism, {}, 1, {0, 0, 5}, {0, 0, -1}, 5 - 0.8660254f, {0, 0, 1}},
    {"HexTurned", Collider::Shape::HexPrism, {0, 90, 0}, 1, {5, 0, 0}, {-1, 0, 0}, 5 - 0.8660254f, {1, 0, 0}},
    {"HexTop", Collider::Shape::HexPrism, {}, 1, {0.3f, 5, 0.3f}, {0, -1, 0}, 4.9f, {0, 1, 0}},
    {"BoxTop", Collider::Shape::Box, {}, 1, {0.5f, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
    {"BoxTurnedCorner", Collider::Shape::Box, {0, 45, 0}, 1, {5, 0, 0}, {-1, 0, 0}, 5 - std::sqrt(2.0f), {}},
    {"CapsuleSide", Collider::Shape::Capsule, {}, 1, {5, 0.2f, 0}, {-1, 0, 0}, 4.5f, {1, 0, 0}},
    {"CapsuleTop", Collider::Shape::Capsule, {}, 1, {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
    {"CapsuleCap", Collider::Shape::Capsule, {}, 1, {5, 0.8f, 0}, {-1, 0, 0}, 4.6f, {0.8f, 0.6f, 0}},
    {"ScaledSphere", Collider::Shape::Sphere, {}, 2, {0, 0, -5}, {0, 0, 1}, 4, {0, 0, -1}},
};

TEST_F(PhysicsTest, RaysMeetEachShapeWhereItsSurfaceIs) {
  for (const ShapeRayCase& c : kShapeRays) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine.CreateGameObject(c.name);
    o->transform().SetEulerAngles(c.eulerAngles);
    o->transform().SetLocalScale(Vector3(c.scale));
    switch (c.shape) {
      case Collider::Shape::HexPrism: o->AddComponent<HexCollider>(); break;
      case Collider::Shape::Box: o->AddComponent<BoxCollider>()->SetSize(Vector3(2)); break;
      case Collider::Shape::Capsule: o->AddComponent<CapsuleCollider>(); break;
      case Collider::Shape::Sphere: o->AddComponent<SphereCollider>(); break;
    }
    // From afar, and from just outside (a short probe).
    for (float skip : {0.0f, c.distance - 1.0f}) {
      RaycastHit hit;
      // The second pass starts 1 from the surface. For CapsuleSide the skip is 3.5, so the ray
      // starts at x = 1.5, may reach 1.5 and must hit after 1.0.
      ASSERT_TRUE(Physics::Raycast(c.origin + c.direction * skip, c.direction, hit, c.distance - skip + 0.5f)) << skip;
      EXPECT_EQ(hit.gameObject(), o);
      EXPECT_NEAR(hit.distance, c.distance - skip, 1e-3f);
      if (c.normal != vec3::kZero) {
        // Both normals have unit length, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
      }
    }
    // The same ray ending 0.01 early must miss, which also rules out a surface that lies too far
    // out.
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.distance - 0.01f));
    // All shapes stand at the origin, so each is taken out of the world before the next one is
    // tested.
    o->SetActive(false);
  }
}

// ---------------------------------------------------------------- enabling

struct RemovalCase {
  const char* name;
  // Called with false to take the tile out and later with true on the same tile to bring it back,
  // so each way must be able to undo itself.
  std::function<void(GameObject& tile, bool present)> set;
};

class PhysicsRemovalTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(PhysicsRemovalTest, TileOutOfTheWorldNeitherBlocksNorIsHit) {
  GameObject* tile = Tile("Tile", {0, 0, 0});
  GetParam().set(*tile, false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, vec3::kDown, 10.0f));
  GameObject* character = Character("Fox", {0, 2, 0});
  const int limit = 120;
  // Falling from 2 to below -1 takes the body through the place where the tile would have stopped
  // it at 1.1.
  ASSERT_LT(RunUntil([&] { return character->transform().position().y < -1.0f; }, limit), limit);

  GetParam().set(*tile, true);
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, vec3::kDown, 10.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsRemovalTest,
    ::testing::Values(RemovalCase{"DisabledCollider", [](GameObject& object, bool on) { object.GetComponent<Collider>()->SetEnabled(on); }},
                      RemovalCase{"InactiveObject", [](GameObject& object, bool on) { object.SetActive(on); }},
                      RemovalCase{"InactiveParent", [](GameObject& object, bool on) {
                        // The parent is made on the first call and reused on the second, so
                        // switching back on reaches the same object. The lambda has no fixture to
                        // ask, so it takes the running engine from Engine::current().
                        if (!object.parent()) object.SetParent(Engine::current().CreateGameObject("Level"));
                        object.parent()->SetActive(on);
                      }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTest, KinematicCanBeSwitchedOnAndOffWhileRunning) {
  GameObject* o = Character("Owl", {0, 10, 0});
  auto* body = o->GetComponent<Rigidbody>();
  const int limit = 60;
  // Waits until the body has some speed, so that turning kinematic on has a motion to stop.
  ASSERT_LT(RunUntil([&] { return body->velocity().y < -1.0f; }, limit), limit);

  body->SetKinematic(true);
  const float heldAt = o->transform().position().y;
  Run(30);
  EXPECT_FLOAT_EQ(o->transform().position().y, heldAt);
  EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-4f);

  body->SetKinematic(false);
  // The body was at rest when released, so dropping another 0.5 shows that gravity acts on it
  // again.
  ASSERT_LT(RunUntil([&] { return o->transform().position().y < heldAt - 0.5f; }, limit), limit);
}

TEST_F(PhysicsTest, TeleportByTransformKeepsTheVelocity) {
  GameObject* o = Character("Lark", {0, 0, 0});
  auto* body = o->GetComponent<Rigidbody>();
  // Without gravity the velocity should stay as set, so a change after the teleport can be blamed
  // on the teleport.
  body->SetUseGravity(false);
  body->SetVelocity({0, -3, 1});
  Run(6);
  const Vector3 before = body->velocity();
  o->transform().SetPosition({20, 5, 0});
  // Checked before any frame runs, so the position change itself must leave the velocity alone.
  EXPECT_EQ(body->velocity(), before);
  Run(3);  // goes on from the new place at the old speed
  const Vector3 moved = o->transform().position() - Vector3(20, 5, 0);
  EXPECT_LT(moved.y, -0.05f);
  // With a velocity of (0, -3, 1) the body moves 1 along z for each 3 down. Comparing the ratio
  // avoids depending on how many fixed steps the three frames held.
  EXPECT_NEAR(moved.z, -moved.y / 3.0f, 1e-4f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(body->velocity() - before), 0.0f, 1e-4f);
}

// ---------------------------------------------------------------- forces

TEST_F(PhysicsTest, ImpulseChangesVelocityAtOnceForceOverTheNextStep) {
  GameObject* a = Character("Impulse", {0, 0, 0});
  GameObject* f = Character("Force", {5, 0, 0});
  for (GameObject* o : {a, f}) {
    o->GetComponent<Rigidbody>()->SetUseGravity(false);
    o->GetComponent<Rigidbody>()->SetMass(2.0f);
  }
  auto* impulse = a->GetComponent<Rigidbody>();
  auto* force = f->GetComponent<Rigidbody>();
  impulse->AddForce({4, 0, 0}, ForceMode::Impulse);
  force->AddForce({100, 0, 0}, ForceMode::Force);
  EXPECT_NEAR(impulse->velocity().x, 2.0f, 1e-4f);  // 4 / 2 at once
  EXPECT_NEAR(force->velocity().x, 0.0f, 1e-4f);

  const int limit = 10;
  // A frame may hold no fixed step, so this waits for the first one that does. At this frame rate
  // it holds just one, which is why the next check expects the push of a single step.
  ASSERT_LT(RunUntil([&] { return force->velocity().x > 0.0f; }, limit), limit);
  // 100 / 2 * 0.02 = 1 unit per second, the value that must still be there ten frames later.
  EXPECT_NEAR(force->velocity().x, 100.0f / 2.0f * engine.fixedDeltaTime(), 1e-3f);
  Run(10);  // the force was for one step only
  EXPECT_NEAR(force->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(impulse->velocity().x, 2.0f, 1e-3f);
  EXPECT_EQ(force->velocity().y, 0.0f);  // gravity off
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheVelocityEachSecond) {
  GameObject* o = Character("Moth", {0, 0, 0});
  auto* body = o->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetDrag(1.0f);
  body->SetVelocity({10, 0, 0});
  Run(60);  // one second: 50 fixed steps, each keeping 1 - drag * step of the velocity
  // 10 * 0.98^50 is about 3.64. Smooth exponential decay would give 3.68, outside the tolerance,
  // so the check tells the two rules apart.
  EXPECT_NEAR(body->velocity().x, 10.0f * std::pow(1.0f - engine.fixedDeltaTime(), 50.0f), 1e-2f);
}

TEST_F(PhysicsTest, RotationLocksKeepAPushedCapsuleUpright) {
  for (int i = -2; i <= 2; ++i) Tile("T" + std::to_string(i), {0, 0, i * kTileStep});
  GameObject* wall = engine.CreateGameObject("Kerb");
  wall->transform().SetPosition({0, kTileTop + 0.15f, 2.0f});
  // The kerb reaches from y = 0.1 to 0.4 and starts at z = 1.75, low enough to catch the foot of a
  // capsule pushed along z. It is 4 wide, so it stands in the way of both characters.
  wall->AddComponent<BoxCollider>()->SetSize({4, 0.3f, 0.5f});
  GameObject* locked = Character("Locked", {-1, kTileTop + 1.0f, 0});
  GameObject* free = Character("Free", {1, kTileTop + 1.0f, 0});
  free->GetComponent<Rigidbody>()->SetConstraints(kFreezeNone);
  Run(20);
  for (GameObject* o : {locked, free}) {
    // Both get the same push and the same spin, so the locks are the one difference in how they
    // are set up.
    o->GetComponent<Rigidbody>()->AddForce({0, 0, 6}, ForceMode::Impulse);
    o->GetComponent<Rigidbody>()->SetAngularVelocity({3, 0, 0});
  }
  Run(90);
  // Rounding can take the y component slightly past 1, where acos gives NaN and the comparisons
  // below would fail, so it is clamped first.
  auto tilt = [](GameObject* o) { return glm::degrees(std::acos(std::clamp(o->transform().up().y, -1.0f, 1.0f))); };
  EXPECT_LT(tilt(locked), 0.1f);
  EXPECT_GT(tilt(free), 10.0f);  // the same push trips a capsule without locks
}

// ---------------------------------------------------------------- moving static tiles

TEST_F(PhysicsTest, TileMovedDownByItsTransformNoLongerSupportsTheBody) {
  GameObject* tile = Tile("Sinking", {0, 0, 0});
  GameObject* character = Character("Mole", {0, kTileTop + 1.0f, 0});
  Run(240);  // long enough for a resting body to fall asleep
  ASSERT_NEAR(character->transform().position().y, kTileTop + 1.0f, 0.02f);

  // Sinks as the game does it: a little every frame, by its transform.
  const int limit = 120;
  const int frames = RunUntil([&] {
    // The sleeping body has to be woken when its support moves away. If it slept on, it would hang
    // in the air and the run would reach the limit.
    tile->transform().Translate(Vector3(0, -0.1f, 0));
    return character->transform().position().y < -1.0f;
  }, limit);
  ASSERT_LT(frames, limit);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, vec3::kDown, hit, 20.0f));
  // The ray from above must meet the character first, with the tile that sank ahead of it further
  // down.
  EXPECT_EQ(hit.gameObject(), character);
}

// A tile moved a little every frame meets a body in its way, a sleeping one too, at the step its
// surface comes within touching distance, whichever way it moves (the broadphase files a moving
// tile ahead of it).
struct ApproachCase {
  const char* name;
  Vector3 start;  // the tile's centre; the body's capsule is centred on the origin
  Vector3 move;   // per frame
  // Worked out from the tile's position alone, as the body has no gravity and should stay at the
  // origin until it is touched.
  std::function<float(const Vector3& tile)> gap;  // between the tile's and the capsule's surfaces
};

class PhysicsApproachTest : public PhysicsTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(PhysicsApproachTest, MovingTileTouchesTheBodyWhenItReachesIt) {
  const ApproachCase& c = GetParam();
  GameObject* tile = Tile("Moving", c.start);
  GameObject* character = Character("Vole", {0, 0, 0});
  character->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* recorder = character->AddComponent<Recorder>();
  Run(180);  // the body falls asleep; the tile rests in the broadphase's resting tree
  // The cases start with gaps between about 1 and 3, so a contact at this point would be a false
  // one.
  ASSERT_EQ(recorder->Count("Enter Moving"), 0u);

  const float move = glm::length(c.move);
  const int limit = 200;
  const int frames = RunUntil([&] {
    // Asked before the move, so once the contact is reported the tile stays where it was at that
    // moment and its gap can be measured.
    if (recorder->Count("Enter Moving") > 0) return true;
    tile->transform().Translate(c.move, Space::World);
    return false;
  }, limit);
  ASSERT_LT(frames, limit);
  // Touching counts from 0.01 apart; a frame without a fixed step may put off the report by a move.
  const float gap = c.gap(tile->transform().position());
  EXPECT_LE(gap, 0.0101f);
  // One move can carry the tile past the touching distance and a frame without a fixed step adds
  // another. For the move of 0.3 the gap may therefore go down to 0.01 - 0.6 = -0.59, and for 0.07
  // to -0.13.
  EXPECT_GT(gap, 0.01f - 2.0f * move);
}

// The gap takes off the tile's half height of 0.1 and the capsule's 1.0 when they meet vertically,
// or the flat side's 0.866 and the radius of 0.5 when they meet along z. The first case starts at
// 2.1 - 0.1 - 1.0 = 1.0 and needs about 15 moves.
INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsApproachTest,
    ::testing::Values(
        ApproachCase{"DownOntoItsHead", {0, 2.1f, 0}, {0, -0.07f, 0},
                     [](const Vector3& at) { return at.y - kTileTop - 1.0f; }},
        ApproachCase{"UpUnderItsFeet", {0, -2.1f, 0}, {0, 0.07f, 0},
                     [](const Vector3& at) { return -at.y - kTileTop - 1.0f; }},
        ApproachCase{"SidewaysIntoIt", {0, 0, 2.4f}, {0, 0, -0.09f},
                     [](const Vector3& at) { return at.z - kTileStep / 2.0f - 0.5f; }},
        ApproachCase{"FastDownOntoItsHead", {0, 4.1f, 0}, {0, -0.3f, 0},
                     [](const Vector3& at) { return at.y - kTileTop - 1.0f; }}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- destruction mid-contact

struct EndCase {
  const char* name;
  // Ends the character's part in the contact, at once or from a hook.
  std::function<void(GameObject& character, Recorder& characterRecorder, Recorder& tileRecorder)> end;
};

class PhysicsEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PhysicsEndTest, PartnerHearsTheEndAndNothingFollows) {
  GameObject* tile = Tile("Tile", {0, 0, 0});
  auto* tileRecorder = tile->AddComponent<Recorder>();
  GameObject* character = Character("Pig", {0, kTileTop + 1.0f, 0});
  auto* recorder = character->AddComponent<Recorder>();
  Run(10);
  ASSERT_EQ(tileRecorder->Count("Enter Pig"), 1u);
  // Some cases destroy the character, after which the plain pointer must not be used. The handle
  // can be tested to see whether the object is still there.
  Handle<GameObject> handle = character;

  // Either acts right away or sets a handler that fires during the next frames. The Enter has
  // already been heard, so such a handler runs on a later event, such as a Stay.
  GetParam().end(*character, *recorder, *tileRecorder);
  Run(10);
  EXPECT_EQ(tileRecorder->Count("Exit Pig"), 1u);
  // One Exit as the last entry means that no Stay or new Enter reached the partner afterwards.
  EXPECT_EQ(tileRecorder->events.back(), "Exit Pig");
  // A character that is still there took itself out of the contact or was switched off, so its own
  // side must show no Exit and no second Enter.
  if (Recorder* r = handle ? handle->GetComponent<Recorder>() : nullptr) {
    EXPECT_EQ(r->Count("Exit Tile"), 0u);
    EXPECT_EQ(r->Count("Enter Tile"), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsEndTest,
    ::testing::Values(
        EndCase{"DestroyedBetweenFrames", [](GameObject& c, Recorder&, Recorder&) { Destroy(&c); }},
        EndCase{"DestroyedInItsOwnHook",
                [](GameObject&, Recorder& self, Recorder&) {
                  // The object is destroyed from within its own hook, while the contact is still
                  // being reported to both sides.
                  self.onEvent = [](Recorder& r, const std::string&) { Destroy(r.gameObject()); };
                }},
        EndCase{"ColliderDisabledByThePartner",
                [](GameObject& c, Recorder&, Recorder& tile) {
                  // The handler outlives this call and may run again after the character is gone,
                  // so it keeps a handle and tests it instead of holding the reference.
                  Handle<GameObject> h = &c;
                  tile.onEvent = [h](Recorder&, const std::string&) {
                    if (h) h->GetComponent<Collider>()->SetEnabled(false);
                  };
                }},
        EndCase{"DeactivatedInItsOwnHook", [](GameObject&, Recorder& self, Recorder&) {
                  self.onEvent = [](Recorder& r, const std::string&) { r.gameObject()->SetActive(false); };
                }}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------- fixed steps

struct StepCase {
  const char* name;
  float timeScale;
  float frame;  // real seconds per frame
  int frames;
  int steps;    // fixed steps those frames hold
};

TEST(PhysicsStepTest, FramesHoldTheirShareOfFixedStepsUpToTheCap) {
  // Read from the default options, so the capped case follows the setting if it changes.
  const int cap = EngineOptions{}.maxFixedStepsPerFrame;
  // The steps are frames * frame * timeScale / 0.02. SixtyHertz covers one second and gives 50,
  // and HalfSpeed gives 10 * 0.02 * 0.5 / 0.02 = 5. LongFrameIsCapped asks for a whole second in
  // one frame and gets just the cap.
  const StepCase cases[] = {
      {"OnePerFixedStep", 1, 0.02f, 5, 5},
      {"SixtyHertz", 1, 1 / 60.0f, 60, 50},
      {"HalfSpeed", 0.5f, 0.02f, 10, 5},
      {"LongFrameIsCapped", 1, 1.0f, 1, cap},
      {"TimeScaleZero", 0, 0.02f, 50, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so that neither leftover time nor an earlier time scale carries
    // over.
    Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
    engine.SetTimeScale(c.timeScale);
    GameObject* o = engine.CreateGameObject("Drifter");
    auto* body = o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});  // one unit a second: each step moves it one step's length
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.frame);
    // At one unit a second the distance divided by the step's length is the number of steps taken,
    // so 50 steps leave the body at x = 1.
    EXPECT_NEAR(o->transform().position().x / engine.fixedDeltaTime(), static_cast<float>(c.steps), 1e-3f);
  }
}

// ---------------------------------------------------------------- determinism

uint64_t RunScene() {
  // The engine lives within this call, so a second run starts from nothing and can share no state
  // with the first.
  Engine engine{EngineOptions{.seed = 7, .physics = CreateBulletWorld}};
  for (int x = -3; x <= 3; ++x) {
    for (int z = -3; z <= 3; ++z) {
      GameObject* tile = engine.CreateGameObject("T");
      // x runs from -3 here, and x & 1 is 1 for negative odd columns too, where x % 2 would give
      // -1 and shift them the wrong way.
      tile->transform().SetPosition({x * 1.5f, 0, (z + (x & 1) * 0.5f) * kTileStep});
      tile->AddComponent<HexCollider>();
    }
  }
  std::vector<GameObject*> runners;
  for (int i = 0; i < 9; ++i) {
    GameObject* o = engine.CreateGameObject("C");
    // Nine capsules in a 3 by 3 grid, 2 apart, each 0.1 higher than the one before, so they do not
    // all land at the same moment.
    o->transform().SetPosition({(i % 3 - 1) * 2.0f, 2.0f + 0.1f * i, (i / 3 - 1) * 2.0f});
    o->transform().SetEulerAngles({0, 40.0f * i, 0});
    o->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    o->AddComponent<CapsuleCollider>();
    runners.push_back(o);
  }
  for (int frame = 0; frame < 180; ++frame) {
    for (GameObject* o : runners) o->transform().Translate(Vector3(0, 0, 2.5f * kDt));
    // One runner is thrown upwards a third of the way through, which puts a later landing and new
    // contacts into the state being hashed.
    if (frame == 60) runners[0]->GetComponent<Rigidbody>()->AddForce({0, 4, 0}, ForceMode::Impulse);
    engine.Frame(kDt);
  }
  return engine.physics().StateHash();
}

TEST(PhysicsDeterminismTest, SameSceneFromTheSameStartGivesTheSameStateHash) {
  const uint64_t first = RunScene();
  EXPECT_EQ(RunScene(), first);
  // A hash that ignored the state would pass the comparison above, so an engine without the scene
  // must give a different one.
  Engine empty;
  EXPECT_NE(empty.physics().StateHash(), first);
}

// An engine given no backend runs its frames with a null world: bodies stay where they are,
// rays hit nothing, and the first collider says once why.
TEST(NullPhysicsTest, WithoutABackendNothingFallsAndTheFirstColliderWarnsOnce) {
  // Set up before the engine, so that a warning given while the components are being added is
  // caught as well.
  LogCapture log;
  Engine engine{EngineOptions{.seed = 1}};
  GameObject* ball = engine.CreateGameObject("Ball");
  ball->transform().SetPosition({0.0f, 5.0f, 0.0f});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  // A second collider, which would bring the count below to 2 if each one gave the warning.
  engine.CreateGameObject("Floor")->AddComponent<BoxCollider>();
  for (int i = 0; i < 60; ++i) engine.Frame(kDt);
  EXPECT_EQ(ball->transform().position().y, 5.0f);
  // The ray runs through both the ball at y = 5 and the floor at the origin, so with a working
  // backend it would have something to hit.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), 100.0f));
  EXPECT_EQ(log.Count("no physics backend"), 1u);
}

}  // namespace
