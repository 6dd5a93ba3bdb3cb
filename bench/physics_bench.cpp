// The physics hot paths against tile count: one fixed step with nine characters running over
// stacked hex floors, ninety ground probes, and building a scene of eight levels of which one
// is active.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/physics.h"
#include "platform/core/physics_world.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kFloorSpacing = 3.0f;
const float kRowStep = std::sqrt(3.0f);

// `count` tiles of radius 1 in a near-square hex patch centred on the origin, at height y.
void LayFloor(Engine& engine, GameObject* parent, int count, float y) {
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const int rows = (count + columns - 1) / columns;
  int laid = 0;
  for (int c = 0; c < columns && laid < count; ++c) {
    for (int r = 0; r < rows && laid < count; ++r, ++laid) {
      GameObject* tile = engine.CreateGameObject("Hex", parent);
      const float x = (c - columns / 2) * 1.5f;
      const float z = (r - rows / 2 + (c & 1) * 0.5f) * kRowStep;
      tile->transform().SetLocalPosition({x, y, z});
      tile->AddComponent<HexCollider>()->SetHeight(0.3f);
    }
  }
}

// Floors of at most 1000 tiles stacked downwards from y = 0.
void LayFloors(Engine& engine, GameObject* parent, int tiles) {
  const int floors = std::max(1, tiles / 1000);
  for (int f = 0; f < floors; ++f) LayFloor(engine, parent, tiles / floors, -f * kFloorSpacing);
}

std::vector<GameObject*> AddRunners(Engine& engine) {
  std::vector<GameObject*> runners;
  for (int i = 0; i < 9; ++i) {
    GameObject* o = engine.CreateGameObject("Runner");
    o->transform().SetPosition({(i % 3 - 1) * 5.0f, 1.2f, (i / 3 - 1) * 5.0f});
    o->transform().SetEulerAngles({0, 40.0f * i, 0});
    o->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.3f);
    runners.push_back(o);
  }
  return runners;
}

// Running as the game runs: each frame the transform turns a little and moves forward, so the
// characters circle over the top floor.
void RunFrame(const std::vector<GameObject*>& runners) {
  for (GameObject* o : runners) {
    o->transform().Rotate({0, 60.0f * kStep, 0});
    o->transform().Translate({0, 0, 4.0f * kStep});
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
  LayFloors(engine, nullptr, static_cast<int>(state.range(0)));
  const auto runners = AddRunners(engine);
  PhysicsWorld& world = engine.physics();
  for (int i = 0; i < 100; ++i) {  // settle on the floor first
    RunFrame(runners);
    world.Step(kStep);
  }
  for (auto _ : state) {
    RunFrame(runners);
    world.Step(kStep);
  }
  state.counters["tiles"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
  LayFloors(engine, nullptr, 2000);
  for (int i = 0; i < 10; ++i) engine.physics().Step(kStep);  // as in a match: the tiles have settled in
  Random& random = engine.random();
  std::vector<Vector3> origins;
  for (int i = 0; i < 90; ++i) {
    origins.push_back({random.Range(-30.0f, 30.0f), 1.0f, random.Range(-30.0f, 30.0f)});
  }
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Vector3& origin : origins) hits += Physics::Raycast(origin, vec3::kDown, hit, 1.1f);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// A level of `tiles` tiles activated, then the steps that take it into the broadphase's resting
// tree: the hitch a level start costs.
void BM_LevelArrives(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineOptions{.seed = 1, .physics = CreateBulletWorld});
    GameObject* level = engine->CreateGameObject("Level");
    level->SetActive(false);
    LayFloors(*engine, level, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    level->SetActive(true);
    for (int i = 0; i < 3; ++i) engine->physics().Step(kStep);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelArrives)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Eight levels of 2000 tiles built inactive, then one activated: only its tiles enter the world.
void BM_BuildEightLevels(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineOptions{.seed = 1, .physics = CreateBulletWorld});
    state.ResumeTiming();
    std::vector<GameObject*> levels;
    for (int l = 0; l < 8; ++l) {
      GameObject* level = engine->CreateGameObject("Level" + std::to_string(l));
      level->SetActive(false);
      LayFloors(*engine, level, 2000);
      levels.push_back(level);
    }
    levels[3]->SetActive(true);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildEightLevels)->Unit(benchmark::kMillisecond);

}  // namespace
