// The eight level files: they load, build into sound levels, and bad texts fail with the file
// and line instead of crashing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "content/assets.h"
#include "content/level_builder.h"
#include "content/level_layout.h"
#include "content/levels_content.h"
#include "floor/hex_destroy_anim.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// The number in the "# tiles: N" line at the top of a level file.
int ListedTileCount(const std::string& text) {
  std::smatch m;
  // A count is never -1, so a level file without the line fails the comparison instead of passing
  // unnoticed.
  if (!std::regex_search(text, m, std::regex("^# tiles: (\\d+)"))) return -1;
  return std::stoi(m[1]);
}

// Keeps the object beside its position, so that platform tiles can be told from floor tiles by
// their parent.
struct TileCentre {
  Vector3 p;
  const GameObject* object;
};

// Walks the whole tree below the object and takes whatever has a HexCollider, so the start
// platform's tiles are collected together with those of the floors.
void CollectTiles(const GameObject& object, std::vector<TileCentre>& out) {
  if (object.GetComponent<HexCollider>()) out.push_back({object.transform().position(), &object});
  for (const auto& child : object.children()) CollectTiles(*child, out);
}

// Activates one level at a time, measures it and switches it off again. The bounds of the floors,
// found first, are what the platform and the lava are then measured against.
TEST(LevelsTest, EveryLevelBuildsWithItsListedTilesSpawnPointsAndLava) {
  Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
  const LevelsContent content = BuildLevels(engine);
  ASSERT_EQ(content.levels->childCount(), static_cast<size_t>(GameController::kLevelCount));
  ASSERT_EQ(content.spawnPoints.size(), static_cast<size_t>(GameController::kLevelCount));
  ASSERT_EQ(content.tileCounts.size(), static_cast<size_t>(GameController::kLevelCount));
  int largest = 0;

  for (int i = 0; i < GameController::kLevelCount; ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    GameObject* level = content.levels->GetChild(static_cast<size_t>(i));
    EXPECT_FALSE(level->activeSelf()) << "the match controller activates one";
    level->SetActive(true);

    const int listed = ListedTileCount(ReadAssetText("levels/level" + std::to_string(i) + ".toml"));
    EXPECT_EQ(content.tileCounts.at(static_cast<size_t>(i)), listed);
    largest = std::max(largest, listed);

    std::vector<TileCentre> tiles;
    CollectTiles(*level, tiles);
    GameObject* platform = engine.Find("StartPlatform");
    ASSERT_NE(platform, nullptr);
    // The platform was looked up by name in the whole engine, so this makes sure it is the one of
    // the level under test and not a namesake from another.
    ASSERT_TRUE(platform->IsChildOf(level));
    ASSERT_GT(platform->childCount(), 0u);
    // Ends up as the height of the last platform tile; the checks below take the platform to be
    // flat.
    float platformY = 0.0f;
    for (const auto& tile : platform->children()) {
      EXPECT_NE(tile->tag(), "Hex") << "the platform survives the countdown";
      platformY = tile->transform().position().y;
    }
    // Subtracting the child count is right only while the platform has nothing but tiles as
    // children, which is why spawn points must not be put under it.
    const size_t floorTiles = tiles.size() - platform->childCount();
    EXPECT_EQ(static_cast<int>(floorTiles), listed);

    // Both start far outside the heights of a level, so the first floor tile replaces them.
    float top = -1e9f;
    float lowest = 1e9f;
    for (const TileCentre& t : tiles) {
      if (t.object->parent() == platform) continue;
      top = std::max(top, t.p.y);
      lowest = std::min(lowest, t.p.y);
    }
    // Positions are tile centres, so a distance of more than one tile height leaves open space
    // between the platform's underside and the top of the highest floor.
    EXPECT_GT(platformY - kTileHeight, top);

    const auto& spawns = content.spawnPoints.at(static_cast<size_t>(i));
    ASSERT_EQ(spawns.size(), static_cast<size_t>(kSpawnPointsPerLevel));
    for (GameObject* point : spawns) {
      EXPECT_TRUE(point->IsChildOf(level));
      EXPECT_FALSE(point->IsChildOf(platform)) << "the platform's children are its tiles";
      // Half a tile height above the centre is the platform's top face, so no spawn point lies
      // inside a tile.
      EXPECT_GT(point->transform().position().y, platformY + kTileHeight * 0.5f);
    }

    GameObject* lava = engine.FindWithTag("Lava");
    ASSERT_NE(lava, nullptr);
    ASSERT_TRUE(lava->IsChildOf(level));
    const auto* trigger = lava->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    // The box's top face is half its height above the object's position; this takes the collider
    // to be centred on the object.
    const Vector3 lavaTop = lava->transform().position() + Vector3(0.0f, trigger->size().y * 0.5f, 0.0f);
    EXPECT_LT(lavaTop.y, lowest - kTileHeight);
    // A character thrown far off the level still falls into the lava.
    constexpr float kThrownFar = 500.0f;
    for (const TileCentre& t : tiles) {
      // The tile's offset from the lava's centre plus the throw must fit in half the box: a tile
      // 20 units out needs a half width of more than 520.
      EXPECT_LT(std::abs(t.p.x - lavaTop.x) + kThrownFar, trigger->size().x * 0.5f);
      EXPECT_LT(std::abs(t.p.z - lavaTop.z) + kThrownFar, trigger->size().z * 0.5f);
    }

    // Tiles at the same height keep at least one tile's width across the flats apart.
    const float minApart = std::sqrt(3.0f) * kTileRadius - 1e-3f;
    // Each pair is compared once, since b starts after a. The work grows with the square of the
    // count: 2000 tiles make about two million pairs.
    for (size_t a = 0; a < tiles.size(); ++a) {
      for (size_t b = a + 1; b < tiles.size(); ++b) {
        const Vector3 d = tiles[a].p - tiles[b].p;
        // Tiles a full tile height or more apart can't touch, so those of different floors may lie
        // above one another.
        if (std::abs(d.y) >= kTileHeight) continue;
        ASSERT_GE(std::hypot(d.x, d.z), minApart) << "tiles " << a << " and " << b << " overlap";
      }
    }
    // Switched off before the next level is activated, so that two levels are never in play at
    // once for the lookups by name and tag.
    level->SetActive(false);
  }
  // At least one level has to be this large, so the set can't shrink to small levels only.
  EXPECT_GE(largest, 2000);
}

// A scene plays one level: that one is built in full, the others are empty placeholders in
// their places, and every level's tile count is known all the same.
TEST(LevelsTest, ASceneBuildsOnlyTheLevelItPlays) {
  Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
  const int played = 3;
  const LevelsContent content = BuildLevels(engine, played);
  ASSERT_EQ(content.levels->childCount(), static_cast<size_t>(GameController::kLevelCount));
  for (int i = 0; i < GameController::kLevelCount; ++i) {
    SCOPED_TRACE(testing::Message() << "level " << i);
    const GameObject* level = content.levels->GetChild(static_cast<size_t>(i));
    EXPECT_FALSE(level->activeSelf());
    // The placeholder keeps its place among the children, so a level's index stays valid whichever
    // level is built.
    EXPECT_EQ(level->childCount() > 0, i == played);
    EXPECT_EQ(content.spawnPoints.at(static_cast<size_t>(i)).size(), i == played ? size_t{kSpawnPointsPerLevel} : 0u);
    // The counts are compared for the placeholders too, which have no tiles that could be counted
    // in the scene.
    EXPECT_EQ(content.tileCounts.at(static_cast<size_t>(i)),
              ListedTileCount(ReadAssetText("levels/level" + std::to_string(i) + ".toml")));
  }
}

// Each case spoils one valid text in one way and names the line that has to be blamed, so a parser
// that only reports the file, or the wrong line, fails.
TEST(LevelsTest, BadTextsNameTheFileAndLine) {
  const std::string good = "name = \"T\"\nfloor_spacing = 6.0\n[start_platform]\nrings = 1\nheight = 3.0\n"
                           "color = [1, 1, 1]\n[[floors]]\nshape = \"hexagon\"\nrings = 2\ncolor = [0.5, 0.5, 0.5]\n";
  // The base must load, or the cases would fail for a reason other than their own change.
  ASSERT_NO_THROW(ParseLevel(good, "good.toml"));
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* fragment;
  } cases[] = {
      {"truncated", good.substr(0, good.find("ring") + 6), 4, ""},
      {"broken syntax", replaced("rings = 2", "rings = = 2"), 9, ""},
      {"wrong type", replaced("rings = 2", "rings = \"two\""), 9, "whole number"},
      {"fraction for a count", replaced("rings = 2", "rings = 2.5"), 9, "whole number"},
      {"huge count", replaced("rings = 2", "rings = 9000000000000"), 9, "from 0 to 40"},
      {"negative count", replaced("rings = 2", "rings = -3"), 9, "from 0 to 40"},
      {"number too big to read", replaced("rings = 2", "rings = 99999999999999999999999"), 9, ""},
      {"infinite spacing", replaced("6.0", "inf"), 2, "floor_spacing"},
      {"missing key", replaced("shape = \"hexagon\"\n", ""), 7, "missing key 'shape'"},
      {"missing table", good.substr(0, good.find("[start_platform]")) + good.substr(good.find("[[floors]]")), 1,
       "start_platform"},
      {"unknown key", replaced("rings = 2", "ringz = 2"), 9, "unknown key 'ringz'"},
      {"colour out of range", replaced("[0.5, 0.5, 0.5]", "[0.5, 7, 0.5]"), 10, "color"},
      {"colour not a list", replaced("[0.5, 0.5, 0.5]", "true"), 10, "color"},
      {"unknown shape", replaced("hexagon", "blob"), 8, "unknown shape"},
      {"too many tiles", good + "[[floors]]\nshape = \"rectangle\"\ncolumns = 120\nrows = 120\ncolor = [1, 1, 1]\n" +
                             "[[floors]]\nshape = \"rectangle\"\ncolumns = 120\nrows = 120\ncolor = [1, 1, 1]\n",
       16, "20000 tiles"},
      {"holes eat the floor", replaced("rings = 2\n", "rings = 2\nholes = [{ x = 0, z = 0, radius = 50 }]\n"), 7,
       "no tiles"},
      {"not text at all", std::string("\x00\xff\xfe[[\x01", 6), 1, ""},
      {"lists nested without end", "floors = " + std::string(100000, '['), 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseLevel(c.text, "levels/bad.toml");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the file and line.
      EXPECT_EQ(message.rfind("levels/bad.toml:" + std::to_string(c.line) + ":", 0), 0u) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
  }
}

// Cuts and corrupts the real files at every 11th byte. A damaged text may still be valid, so
// loading is accepted; any exception other than ContentError escapes the catch and fails the test.
TEST(LevelsTest, MutatedLevelFilesEitherLoadOrFailWithFileAndLine) {
  const char junk[] = {'"', '[', ']', '=', '9', '-', '\n', '{', '.', 'x', '\0'};
  for (int level = 0; level < GameController::kLevelCount; ++level) {
    const std::string file = "levels/level" + std::to_string(level) + ".toml";
    SCOPED_TRACE(file);
    const std::string original = ReadAssetText(file);
    const std::regex located("^" + std::regex_replace(file, std::regex("\\."), "\\.") + ":[1-9][0-9]*: ");
    int failures = 0;
    // The junk index starts at the level's number and moves on with each position, so the same
    // offset gets a different character in each file: at byte 1, level 0 gets a quote and level 1
    // an opening bracket.
    for (size_t at = 1, n = static_cast<size_t>(level); at < original.size(); at += 11, ++n) {
      std::string truncated = original.substr(0, at);
      std::string mutated = original;
      // Overwrites one byte and keeps the length, while the truncated text ends just before that
      // byte.
      mutated[at] = junk[n % sizeof junk];
      for (const std::string* text : {&truncated, &mutated}) {
        try {
          ParseLevel(*text, file);
        } catch (const ContentError& e) {
          ++failures;
          EXPECT_TRUE(std::regex_search(e.what(), located)) << e.what();
        }
      }
    }
    // Without a single failure the check on the message would never have run.
    EXPECT_GT(failures, 0);
  }
}

// The self-breaking floors of the level files: a character that lands on one of their tiles
// claims nothing (the tile keeps its tag), and the tile goes from under it once the break time
// has passed, so the character drops on.
TEST(LevelsTest, SelfBreakingFloorsGiveWayUnderWhoeverLandsOnThem) {
  // A power of two, so that frame counts turn into seconds without rounding: 256 frames are
  // exactly 4 s.
  constexpr float kFrame = 1.0f / 64.0f;
  for (const char* file : {"levels/level4.toml", "levels/level6.toml"}) {
    for (const char* tag : {"Player", "Bot"}) {
      SCOPED_TRACE(testing::Message() << file << ", " << tag);
      Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
      const LevelLayout layout = ParseLevel(ReadAssetText(file), file);
      // Takes the first self-breaking floor; the assertion below stops the test if the file no
      // longer has one.
      const auto floor = std::find_if(layout.floors.begin(), layout.floors.end(),
                                      [](const FloorLayout& f) { return f.selfBreaking; });
      ASSERT_NE(floor, layout.floors.end());
      std::vector<GameObject*> spawnPoints;
      GameObject* level = BuildLevel(engine, layout, nullptr, spawnPoints);
      level->SetActive(true);
      // The floor's index in the layout is used as the child index, so this relies on BuildLevel
      // adding the floors' holders first and in layout order.
      GameObject* holder = level->GetChild(static_cast<size_t>(floor - layout.floors.begin()));
      GameObject* tile = holder->GetChild(floor->tiles.size() / 2);
      ASSERT_NE(tile->GetComponent<HexDestroyAnim>(), nullptr);
      // The handle turns false once the tile is destroyed; the raw pointer must not be used after
      // that, so the tag is copied now as well.
      const Handle<GameObject> tileHandle(tile);
      const std::string tileTag = tile->tag();

      GameObject* character = engine.CreateGameObject("Character");
      character->SetTag(tag);
      character->transform().SetPosition(tile->transform().position() + Vector3(0.0f, 1.0f, 0.0f));
      auto* capsule = character->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.4f);
      capsule->SetHeight(1.0f);
      // With rotation frozen the capsule stays upright and can't roll off the tile while it waits.
      character->AddComponent<Rigidbody>()->SetConstraints(kFreezeRotation);

      int frames = 0;
      while (tileHandle && frames < 256) {
        engine.Frame(kFrame);
        ++frames;
      }
      ASSERT_FALSE(tileHandle) << "still there after 4 s";
      // The time runs from the spawn and so includes the short fall: the tile has to go after 77
      // to 108 frames, later than 1.2 s and before 1.7 s.
      EXPECT_GT(static_cast<float>(frames) * kFrame, 1.2f);
      EXPECT_LT(static_cast<float>(frames) * kFrame, 1.2f + 0.5f) << "a landing from 0.35 units takes well under 0.5 s";
      EXPECT_EQ(tileTag, "Untagged") << "no claimant's list ever holds a self-breaking tile";
      // The layout's height is relative to the level, while the character's position is in world
      // space.
      const float floorY = floor->y + level->transform().position().y;
      // Another half second for the character to fall past the height where the tile was.
      for (int i = 0; i < 32; ++i) engine.Frame(kFrame);
      EXPECT_LT(character->transform().position().y, floorY) << "the character drops through";
    }
  }
}

}  // namespace
