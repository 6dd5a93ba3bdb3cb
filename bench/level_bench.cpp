// Building levels from their files: the largest one, as a scene load does it (read, lay out,
// create the objects, activate so every tile enters the physics world).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "content/assets.h"
#include "content/level_builder.h"
#include "content/level_layout.h"
#include "content/levels_content.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"

namespace {

void BM_BuildLargestLevel(benchmark::State& state) {
  const std::string file = "levels/level7.toml";
  const std::string text = ReadAssetText(file);
  int tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineOptions{.seed = 1, .physics = CreateBulletWorld});
    state.ResumeTiming();
    const LevelLayout layout = ParseLevel(text, file);
    std::vector<GameObject*> spawnPoints;
    GameObject* level = BuildLevel(*engine, layout, nullptr, spawnPoints);
    level->SetActive(true);
    tiles = layout.TileCount();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

// The levels as a scene load builds them (inactive: no physics yet): all eight (argument -1),
// or only the one the scene plays, here the largest.
void BM_BuildLevels(benchmark::State& state) {
  const std::optional<int> played = state.range(0) < 0 ? std::nullopt : std::optional<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>(EngineOptions{.seed = 1, .physics = CreateBulletWorld});
    state.ResumeTiming();
    benchmark::DoNotOptimize(BuildLevels(*engine, played).levels);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildLevels)->Arg(-1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
