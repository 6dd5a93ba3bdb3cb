// Rays straight down over a built level find what a search of every collider finds, bit for
// bit: over tiles, across bridged seams and wide gaps, through holes, past sinking, moved,
// disabled and destroyed tiles, walls and characters. So do short rays across and between the
// floors, which skip the floors' tiles when they pass above or below all of them.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "content/level_builder.h"
#include "content/level_layout.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace {

struct Answer {
  bool hit = false;
  float distance = 0.0f;
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  Vector3 where{0.0f};  // the hit object's position: the same object in both worlds
  bool operator==(const Answer& o) const {
    return hit == o.hit && std::memcmp(&distance, &o.distance, sizeof(float)) == 0 && point == o.point &&
           normal == o.normal && where == o.where;
  }
};

void CollectTiles(GameObject& object, std::vector<GameObject*>& out) {
  if (object.GetComponent<HexCollider>()) out.push_back(&object);
  for (const auto& child : object.children()) CollectTiles(*child, out);
}

struct Probed {
  std::vector<Answer> answers;
  int tileHits = 0;
  int otherHits = 0;
};

// Rays other than straight down, short enough to be answered without the tree's walk: level,
// sloping down and up, and straight up.
const Vector3 kSideways[] = {{1.0f, 0.0f, 0.0f},   {0.0f, 0.0f, -1.0f},   {0.6f, 0.0f, 0.8f},
                             {0.3f, -0.9f, 0.3f},  {-0.5f, 0.7f, 0.1f},   {0.0f, 1.0f, 0.0f}};
const float kSidewaysReach[] = {1.2f, 3.9f};

// Builds the level, damages it the same way each time, and casts the same rays: straight down,
// or the sideways ones.
Probed Probe(const std::string& text, bool lattice, bool down) {
  Engine engine{EngineOptions{.seed = 1, .physics = [lattice] { return CreateBulletWorldWith({.latticeRays = lattice}); }}};
  const LevelLayout layout = ParseLevel(text, "test.toml");
  std::vector<GameObject*> spawns;
  GameObject* level = BuildLevel(engine, layout, nullptr, spawns);
  level->SetActive(true);

  std::vector<GameObject*> tiles;
  CollectTiles(*level, tiles);
  for (size_t i = 0; i < tiles.size(); ++i) {
    Transform& t = tiles[i]->transform();
    if (i % 7 == 3) t.SetPosition(t.position() - Vector3(0.0f, 0.4f, 0.0f));  // sinking
    if (i % 7 == 5) t.SetPosition(t.position() - Vector3(0.0f, 2.7f, 0.0f));  // sunk past the floor below
    if (i % 13 == 6) t.SetPosition(t.position() + Vector3(0.3f, 0.0f, 0.1f));  // pushed off its cell
    if (i % 11 == 2) tiles[i]->GetComponent<Collider>()->SetEnabled(false);
    if (i % 17 == 1) Destroy(tiles[i]);
  }
  // Characters: one falling (the broadphase's box lags its pose), one resting on the floor.
  for (int k = 0; k < 2; ++k) {
    GameObject* character = engine.CreateGameObject("Bot");
    character->transform().SetPosition(Vector3(0.7f * k, k ? 0.8f : 3.0f, 0.4f));
    character->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    character->AddComponent<CapsuleCollider>()->SetRadius(0.35f);
  }
  GameObject* coin = engine.CreateGameObject("Coin");
  coin->transform().SetPosition(Vector3(-1.2f, 0.6f, 0.3f));
  coin->AddComponent<SphereCollider>()->SetTrigger(true);
  for (int f = 0; f < 5; ++f) engine.Frame(1.0f / 60.0f);

  // Points on a grid, and at every tile's corners and seams, just inside and outside.
  std::vector<Vector2> points;
  for (float x = -9.0f; x <= 9.0f; x += 0.137f) {
    for (float z = -9.0f; z <= 9.0f; z += 0.151f) points.emplace_back(x, z);
  }
  tiles.clear();
  CollectTiles(*level, tiles);
  for (GameObject* tile : tiles) {
    const Vector3 c = tile->transform().position();
    for (int k = 0; k < 12; ++k) {
      const float angle = 0.5235988f * static_cast<float>(k);  // corners and the middles of sides
      for (float reach : {0.99f, 1.0f, 1.01f, 1.05f}) {
        points.emplace_back(c.x + reach * layout.pitch * std::cos(angle), c.z + reach * layout.pitch * std::sin(angle));
      }
    }
  }
  Probed out;
  auto cast = [&out](const Vector3& from, const Vector3& direction, float reach) {
    RaycastHit hit;
    Answer a;
    a.hit = Physics::Raycast(from, direction, hit, reach);
    if (a.hit) {
      a.distance = hit.distance;
      a.point = hit.point;
      a.normal = hit.normal;
      a.where = hit.transform()->position();
      ++(hit.gameObject()->GetComponent<HexCollider>() ? out.tileHits : out.otherHits);
    }
    out.answers.push_back(a);
  };
  size_t ray = 0;
  for (const Vector2& p : points) {
    for (float y : {4.0f, 0.15f, 0.0f, -1.0f, -3.1f}) {
      if (down) {
        for (float depth : {0.3f, 1.1f, 2.0f, 20.0f}) cast(Vector3(p.x, y, p.y), vec3::kDown, depth);
      } else {
        ++ray;
        cast(Vector3(p.x, y, p.y), glm::normalize(kSideways[ray % std::size(kSideways)]),
             kSidewaysReach[(ray / std::size(kSideways)) % std::size(kSidewaysReach)]);
      }
    }
  }
  return out;
}

// A level's text: its name, spacing and gap, a one-ring start platform, then the floors' own lines.
std::string Level(const char* name, float spacing, float gap, float startHeight, std::vector<const char*> floors) {
  std::string text = std::string("name = \"") + name + "\"\nfloor_spacing = " + std::to_string(spacing) +
                     "\ntile_gap = " + std::to_string(gap) +
                     "\n[start_platform]\ncolor = [0.5, 0.5, 0.5]\nrings = 1\nheight = " + std::to_string(startHeight) + "\n";
  for (const char* floor : floors) text += std::string("[[floors]]\ncolor = [0.5, 0.5, 0.5]\n") + floor + "\n";
  return text;
}

struct LevelCase {
  const char* what;
  std::string text;
};

const LevelCase kLevels[] = {
    {"bridged seams, holes, walls, a rectangle with odd columns",
     Level("Seams", 2.0f, 0.06f, 3.0f,
           {R"(shape = "hexagon"
rings = 4
holes = [{ x = 2.0, z = 1.0, radius = 1.5 }]
walls = [{ x = -3.0, z = 0.0, width = 2.0, depth = 0.4, height = 1.0, angle = 30.0 }])",
            R"(shape = "rectangle"
columns = 5
rows = 4
offset = [0.3, -0.2])"})},
    {"wide gaps the colliders leave open, a triangle",
     Level("Gaps", 2.5f, 0.6f, 2.0f,
           {R"(shape = "triangle"
size = 4)",
            R"(shape = "ring"
rings = 3
inner = 1)"})},
    {"a one-tile floor over a floor with no gap",
     Level("Lone", 2.0f, 0.0f, 2.0f,
           {R"(shape = "hexagon"
rings = 0
offset = [0.5, 0.5])",
            R"(shape = "hexagon"
rings = 3
holes = [{ x = 0.0, z = 0.0, radius = 0.5 }])"})},
};

void ExpectTheSameAnswers(bool down) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.what);
    const Probed lattice = Probe(c.text, true, down);
    const Probed tree = Probe(c.text, false, down);
    ASSERT_EQ(lattice.answers.size(), tree.answers.size());
    int differ = 0;
    for (size_t i = 0; i < tree.answers.size(); ++i) differ += lattice.answers[i] == tree.answers[i] ? 0 : 1;
    EXPECT_EQ(differ, 0) << "of " << tree.answers.size() << " rays";
    // The cases reach what they are for: tiles found, other colliders found, and misses.
    EXPECT_GT(tree.tileHits, 1000);
    EXPECT_GT(tree.otherHits, 0);
    EXPECT_LT(tree.tileHits + tree.otherHits, static_cast<int>(tree.answers.size()));
  }
}

TEST(LevelRaysTest, StraightDownTheLatticeAnswersAsTheBroadphaseDoes) { ExpectTheSameAnswers(true); }

TEST(LevelRaysTest, ShortRaysAcrossAndBetweenFloorsAnswerAsTheBroadphaseDoes) { ExpectTheSameAnswers(false); }

}  // namespace
