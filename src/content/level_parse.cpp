/*
 * Turns the TOML text of one level into a LevelLayout with every position worked out, or throws
 * ContentError at the first problem found. ParseLevel parses the text and then pulls values
 * through one Reader, which checks type and range and reports the line. Each floor passes through
 * shape, shift, holes and walls in that order, so holes and walls are given in level coordinates,
 * unaffected by the floor's offset. The start platform follows, then the spawn points derived from
 * it, and last the lava, whose extent is measured from all the tiles placed before.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "content/assets.h"
#include "content/level_grid.h"
#include "content/level_layout.h"
#include "content/toml.h"
#include "platform/core/log.h"
#include "platform/core/portable_math.h"

// The narrowing to int cannot overflow for a layout from ParseLevel, which stops at
// kMaxTilesPerLevel.
int LevelLayout::TileCount() const {
  size_t count = 0;
  for (const FloorLayout& floor : floors) count += floor.tiles.size();
  return static_cast<int>(count);
}

namespace {
using level_grid::kSqrt3;
// The side limits are checked before a shape is generated, so one floor stays under
// kMaxTilesPerLevel by itself: 40 rings give 1 + 3 x 40 x 41 = 4921 tiles and a full rectangle 120
// x 120 = 14400. Raising them weakens that bound.
constexpr int kMaxRings = 40;
constexpr int kMaxRectangleSide = 120;
constexpr int kMaxTriangleSize = 120;
constexpr int kMaxStartRings = 5;
constexpr int kMaxHolesPerFloor = 64;
constexpr int kMaxWallsPerFloor = 64;
constexpr double kMaxCoordinate = 1000.0;
// How far above the start platform's tiles the characters are placed.
constexpr float kSpawnHeight = 1.0f;

// Reads values out of the parsed file with the checks a designer's typo needs; every failure
// names the file, the line and the place in the level.
class Reader {
 public:
  // Only a reference to `source` is kept, so the string must outlive the Reader.
  explicit Reader(const std::string& source) : source_(source) {}

  [[noreturn]] void Fail(const toml::node& at, const std::string& where, const std::string& what) const {
    const auto line = std::max<toml::source_index>(1, at.source().begin.line);
    throw ContentError(Str(source_, ":", line, ": ", where, ": ", what));
  }

  // Turns a misspelt optional key into an error; otherwise its fallback would be used without a
  // word.
  void OnlyKeys(const toml::table& table, const std::vector<std::string_view>& keys,
                const std::string& where) const {
    for (const auto& [key, node] : table) {
      if (std::find(keys.begin(), keys.end(), key.str()) == keys.end()) {
        Fail(node, where, Str("unknown key '", key.str(), "'"));
      }
    }
  }

  // An absent key has no position of its own, so the line reported is that of the table that lacks
  // it.
  [[noreturn]] void Missing(const toml::table& table, std::string_view key, const std::string& where) const {
    Fail(table, where, Str("missing key '", key, "'"));
  }

  const toml::node& Required(const toml::table& table, std::string_view key, const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node) Missing(table, key, where);
    return *node;
  }

  // Whole numbers are accepted too, so `8` reads as 8.0. An absent key gives the fallback, which
  // is not checked against the range; without a fallback the key is mandatory.
  double Number(const toml::table& table, std::string_view key, double min, double max,
                std::optional<double> fallback, const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node && fallback) return *fallback;
    if (!node) Missing(table, key, where);
    const std::optional<double> value = node->value<double>();
    if (!value || node->is_boolean()) Fail(*node, where, Str("'", key, "' must be a number"));
    // Written as a negated "inside" test so that NaN, which TOML can spell, fails it; `< min || >
    // max` would let NaN through.
    if (!(*value >= min && *value <= max)) {
      Fail(*node, where, Str("'", key, "' must lie from ", min, " to ", max, " (found ", *value, ")"));
    }
    return *value;
  }

  // Stricter than Number: the value must be written as an integer, so 3.0 is refused.
  int Whole(const toml::table& table, std::string_view key, int min, int max, std::optional<int> fallback,
            const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node && fallback) return *fallback;
    if (!node) Missing(table, key, where);
    const std::optional<int64_t> value = node->value_exact<int64_t>();
    if (!value) Fail(*node, where, Str("'", key, "' must be a whole number"));
    // The range is tested on the 64-bit value, before the cast to int could cut it down to
    // something that seems valid.
    if (*value < min || *value > max) {
      Fail(*node, where, Str("'", key, "' must lie from ", min, " to ", max, " (found ", *value, ")"));
    }
    return static_cast<int>(*value);
  }

  bool Flag(const toml::table& table, std::string_view key, bool fallback, const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node) return fallback;
    const std::optional<bool> value = node->value_exact<bool>();
    if (!value) Fail(*node, where, Str("'", key, "' must be true or false"));
    return *value;
  }

  std::string Text(const toml::table& table, std::string_view key, std::optional<std::string> fallback,
                   const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node && fallback) return *fallback;
    if (!node) Missing(table, key, where);
    const std::optional<std::string> value = node->value_exact<std::string>();
    if (!value) Fail(*node, where, Str("'", key, "' must be a text in quotes"));
    return *value;
  }

  // [r, g, b] or [r, g, b, a], each from 0 to 1.
  Color Colour(const toml::table& table, std::string_view key, std::optional<Color> fallback,
               const std::string& where) const {
    const toml::node* node = table.get(key);
    if (!node && fallback) return *fallback;
    if (!node) Missing(table, key, where);
    const toml::array* array = node->as_array();
    const std::string form = Str("'", key, "' must be [red, green, blue] with each from 0 to 1");
    if (!array || array->size() < 3 || array->size() > 4) Fail(*node, where, form);
    // Starts at all ones, so a colour of three parts keeps an alpha of 1.
    Color c(1.0f);
    for (size_t i = 0; i < array->size(); ++i) {
      const toml::node& part = *array->get(i);
      const std::optional<double> v = part.value<double>();
      if (!v || part.is_boolean() || !(*v >= 0.0 && *v <= 1.0)) Fail(part, where, form);
      c[static_cast<int>(i)] = static_cast<float>(*v);
    }
    return c;
  }

  // [x, z], each within +-kMaxCoordinate.
  Vector2 Pair(const toml::table& table, std::string_view key, const std::string& where) const {
    const toml::node* node = table.get(key);
    // An absent pair means no offset; a present one has to be complete.
    if (!node) return Vector2(0.0f);
    const toml::array* array = node->as_array();
    const std::string form = Str("'", key, "' must be [x, z] with each from -", kMaxCoordinate, " to ", kMaxCoordinate);
    if (!array || array->size() != 2) Fail(*node, where, form);
    Vector2 p(0.0f);
    for (size_t i = 0; i < 2; ++i) {
      const toml::node& part = *array->get(i);
      const std::optional<double> v = part.value<double>();
      if (!v || part.is_boolean() || !(std::abs(*v) <= kMaxCoordinate)) Fail(part, where, form);
      p[static_cast<int>(i)] = static_cast<float>(*v);
    }
    return p;
  }

  // The result points into the parsed tree and is valid only while the root table lives.
  const toml::table& Table(const toml::table& table, std::string_view key, const std::string& where) const {
    const toml::node& node = Required(table, key, where);
    const toml::table* sub = node.as_table();
    if (!sub) Fail(node, where, Str("'", key, "' must be a table"));
    return *sub;
  }

  // An optional array whose items are all tables, at most `limit` of them.
  std::vector<const toml::table*> Tables(const toml::table& table, std::string_view key, size_t limit,
                                         const std::string& where) const {
    // An absent key and an empty list both come back empty; a caller that must tell them apart has
    // to check for the key first. The pointers refer into the parsed tree.
    std::vector<const toml::table*> items;
    const toml::node* node = table.get(key);
    if (!node) return items;
    const toml::array* array = node->as_array();
    if (!array) Fail(*node, where, Str("'", key, "' must be a list of tables"));
    if (array->size() > limit) Fail(*node, where, Str("'", key, "' holds more than ", limit, " entries"));
    for (const toml::node& item : *array) {
      const toml::table* t = item.as_table();
      if (!t) Fail(item, where, Str("every entry of '", key, "' must be a table"));
      items.push_back(t);
    }
    return items;
  }

 private:
  const std::string& source_;
};

// Returns the tiles around the origin at y = 0; the caller moves them into place. Each shape
// accepts only its own size keys besides the common ones, so `rings` on a rectangle is an error.
std::vector<Vector3> FloorShape(const Reader& in, const toml::table& t, float pitch, const std::string& where) {
  const std::string shape = in.Text(t, "shape", std::nullopt, where);
  auto keys = [&](std::vector<std::string_view> own) {
    // These keys are read elsewhere, by CutHoles, Walls and ParseLevel. A new key for all floors
    // must be added here too, or files using it are refused.
    own.insert(own.end(), {"shape", "color", "offset", "holes", "walls", "self_breaking"});
    in.OnlyKeys(t, own, Str(where, " (", shape, ")"));
  };
  if (shape == "hexagon") {
    keys({"rings"});
    return level_grid::Hexagon(in.Whole(t, "rings", 0, kMaxRings, std::nullopt, where), pitch);
  }
  if (shape == "ring") {
    keys({"rings", "inner"});
    const int rings = in.Whole(t, "rings", 1, kMaxRings, std::nullopt, where);
    // The bound depends on `rings`, which is therefore read first: with 3 rings, `inner` may be 0
    // to 2, so the outermost ring is left.
    return level_grid::Ring(rings, in.Whole(t, "inner", 0, rings - 1, std::nullopt, where), pitch);
  }
  if (shape == "rectangle") {
    keys({"columns", "rows"});
    const int columns = in.Whole(t, "columns", 1, kMaxRectangleSide, std::nullopt, where);
    return level_grid::Rectangle(columns, in.Whole(t, "rows", 1, kMaxRectangleSide, std::nullopt, where), pitch);
  }
  if (shape == "triangle") {
    keys({"size"});
    return level_grid::Triangle(in.Whole(t, "size", 0, kMaxTriangleSize, std::nullopt, where), pitch);
  }
  in.Fail(*t.get("shape"), where, Str("unknown shape '", shape, "' (hexagon, ring, rectangle or triangle)"));
}

// A tile goes or stays whole, judged by its centre alone. The comparison is strict: radius 2
// removes a centre 1.8 away (3.24 < 4), keeps one exactly 2 away, and radius 0 removes nothing.
void CutHoles(const Reader& in, const toml::table& t, std::vector<Vector3>& tiles, const std::string& where) {
  for (const toml::table* hole : in.Tables(t, "holes", kMaxHolesPerFloor, where)) {
    const std::string at = where + ", hole";
    in.OnlyKeys(*hole, {"x", "z", "radius"}, at);
    const float x = static_cast<float>(in.Number(*hole, "x", -kMaxCoordinate, kMaxCoordinate, std::nullopt, at));
    const float z = static_cast<float>(in.Number(*hole, "z", -kMaxCoordinate, kMaxCoordinate, std::nullopt, at));
    const float radius = static_cast<float>(in.Number(*hole, "radius", 0.0, kMaxCoordinate, std::nullopt, at));
    std::erase_if(tiles, [&](const Vector3& p) {
      const float dx = p.x - x;
      const float dz = p.z - z;
      return dx * dx + dz * dz < radius * radius;
    });
  }
}

std::vector<WallLayout> Walls(const Reader& in, const toml::table& t, float floorY, const std::string& where) {
  std::vector<WallLayout> walls;
  for (const toml::table* w : in.Tables(t, "walls", kMaxWallsPerFloor, where)) {
    const std::string at = where + ", wall";
    in.OnlyKeys(*w, {"x", "z", "width", "depth", "height", "angle"}, at);
    WallLayout wall;
    const float height = static_cast<float>(in.Number(*w, "height", 0.5, 20.0, 1.5, at));
    wall.size = Vector3(static_cast<float>(in.Number(*w, "width", 0.1, 200.0, std::nullopt, at)), height,
                        static_cast<float>(in.Number(*w, "depth", 0.1, 200.0, 0.4, at)));
    // The wall stands on the tiles' top face. With floorY -8 and the default height 1.5 the centre
    // is at -8 + 0.15 + 0.75 = -7.1, and the bottom at -7.85.
    wall.center = Vector3(static_cast<float>(in.Number(*w, "x", -kMaxCoordinate, kMaxCoordinate, std::nullopt, at)),
                          floorY + kTileHeight * 0.5f + height * 0.5f,
                          static_cast<float>(in.Number(*w, "z", -kMaxCoordinate, kMaxCoordinate, std::nullopt, at)));
    wall.angle = static_cast<float>(in.Number(*w, "angle", -360.0, 360.0, 0.0, at));
    walls.push_back(wall);
  }
  return walls;
}

// The offset's second part is z, and y is replaced rather than added to.
void Shift(std::vector<Vector3>& tiles, const Vector2& offset, float y) {
  for (Vector3& p : tiles) p = Vector3(p.x + offset.x, y, p.z + offset.y);
}

// Needs platform.y already set. The spread is capped at 3: with a gap of 0.08 one ring gives about
// 1.81, two rings would give 3.62 and get 3.
std::vector<Vector3> SpawnPoints(const FloorLayout& platform, const Vector2& centre, int rings, float pitch) {
  // The centre and eight places around it, well inside the platform's edge.
  const float spread = std::min(kSqrt3 * pitch * static_cast<float>(rings), 3.0f);
  const float y = platform.y + kTileHeight * 0.5f + kSpawnHeight;
  std::vector<Vector3> points{Vector3(centre.x, y, centre.y)};
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees, starting on the +x side.
    const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
    points.emplace_back(centre.x + spread * portable::Cos(a), y, centre.y + spread * portable::Sin(a));
  }
  return points;
}

// Must run after the floors and the start platform are filled in, and needs at least one floor for
// floors.back().
LavaLayout Lava(const Reader& in, const toml::table& root, const LevelLayout& level) {
  const std::string where = "[lava]";
  // Stands in for an absent [lava] table so that the same reads yield the defaults; it must live
  // as long as `t`, which may refer to it.
  const toml::table empty;
  const toml::table& t = root.get("lava") ? in.Table(root, "lava", where) : empty;
  in.OnlyKeys(t, {"depth", "margin", "color"}, where);
  const float depth = static_cast<float>(in.Number(t, "depth", 1.0, 100.0, 6.0, where));
  const float margin = static_cast<float>(in.Number(t, "margin", 0.0, 200.0, 100.0, where));
  // The box starts inside out, so the first tile sets both corners.
  Vector2 lo(std::numeric_limits<float>::max());
  Vector2 hi(std::numeric_limits<float>::lowest());
  auto grow = [&](const std::vector<Vector3>& tiles) {
    for (const Vector3& p : tiles) {
      lo = glm::min(lo, Vector2(p.x, p.z));
      hi = glm::max(hi, Vector2(p.x, p.z));
    }
  };
  for (const FloorLayout& floor : level.floors) grow(floor.tiles);
  grow(level.startPlatform.tiles);
  LavaLayout lava;
  // The last floor is the lowest. At y -8 with the default depth the surface lies at -8 - 0.15 - 6
  // = -14.15.
  lava.surfaceY = level.floors.back().y - kTileHeight * 0.5f - depth;
  lava.center = (lo + hi) * 0.5f;
  // The box spans tile centres, so a tile radius is added for the edge tiles before the margin.
  lava.halfExtents = (hi - lo) * 0.5f + Vector2(kTileRadius + margin);
  lava.color = in.Colour(t, "color", Color(1.0f, 0.35f, 0.05f, 1.0f), where);
  return lava;
}
}  // namespace

LevelLayout ParseLevel(const std::string& text, const std::string& sourceName) {
  toml::table root;
  try {
    root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    // Syntax errors take the same form as the Reader's, so callers handle one exception type.
    throw ContentError(Str(sourceName, ":", std::max<toml::source_index>(1, e.source().begin.line), ": ",
                           e.description()));
  }
  const Reader in(sourceName);
  const std::string top = "level";
  in.OnlyKeys(root, {"name", "floor_spacing", "tile_gap", "start_platform", "lava", "floors"}, top);

  LevelLayout level;
  level.name = in.Text(root, "name", std::nullopt, top);
  const float spacing = static_cast<float>(in.Number(root, "floor_spacing", 2.0, 50.0, std::nullopt, top));
  const float gap = static_cast<float>(in.Number(root, "tile_gap", 0.0, 2.0, 0.08, top));
  // A tile measures sqrt(3) across its flats and neighbours lie sqrt(3) x pitch apart, so dividing
  // the gap by sqrt(3) leaves exactly `gap` between them.
  const float pitch = kTileRadius + gap / kSqrt3;
  // A gap of 0.08 gives a pitch of about 1.046 and a collider radius of 1.056; a gap of 0.3 keeps
  // the collider at 1.0, as drawn.
  level.tileColliderRadius = gap <= kMaxBridgedGap ? pitch + kTileColliderOverlap : kTileRadius;
  level.pitch = pitch;

  // Tables treats an absent list as empty, so this check comes first to report a missing key as
  // such.
  in.Required(root, "floors", top);
  const auto floors = in.Tables(root, "floors", kMaxFloors, top);
  if (floors.empty()) in.Fail(*root.get("floors"), top, "'floors' needs at least one floor");
  long long total = 0;
  for (size_t i = 0; i < floors.size(); ++i) {
    const toml::table& t = *floors[i];
    const std::string where = Str("floor ", i);
    FloorLayout floor;
    // Floor 0 lies at y = 0 and the rest below: spacing 8 gives 0, -8, -16.
    floor.y = -spacing * static_cast<float>(i);
    floor.tiles = FloorShape(in, t, pitch, where);
    // Shifting comes before cutting because holes are placed in level coordinates; swapping the
    // two would move the holes with the floor.
    Shift(floor.tiles, in.Pair(t, "offset", where), floor.y);
    CutHoles(in, t, floor.tiles, where);
    if (floor.tiles.empty()) in.Fail(t, where, "no tiles are left after its holes");
    total += static_cast<long long>(floor.tiles.size());
    // Counts tiles left after the holes and checks per floor, so an oversized level stops early
    // instead of generating the remaining floors.
    if (total > kMaxTilesPerLevel) in.Fail(t, where, Str("the level grows past ", kMaxTilesPerLevel, " tiles"));
    floor.color = in.Colour(t, "color", std::nullopt, where);
    floor.selfBreaking = in.Flag(t, "self_breaking", false, where);
    floor.walls = Walls(in, t, floor.y, where);
    level.floors.push_back(std::move(floor));
  }

  const std::string where = "[start_platform]";
  const toml::table& start = in.Table(root, "start_platform", where);
  in.OnlyKeys(start, {"rings", "height", "color", "offset"}, where);
  const int rings = in.Whole(start, "rings", 1, kMaxStartRings, std::nullopt, where);
  const float height = static_cast<float>(in.Number(start, "height", 1.0, 50.0, std::nullopt, where));
  const Vector2 centre = in.Pair(start, "offset", where);
  // The top floor is at 0, so the height is also the platform's y. SpawnPoints reads it below.
  level.startPlatform.y = height;
  level.startPlatform.color = in.Colour(start, "color", std::nullopt, where);
  level.startPlatform.tiles = level_grid::Hexagon(rings, pitch);
  Shift(level.startPlatform.tiles, centre, height);
  level.spawnPoints = SpawnPoints(level.startPlatform, centre, rings, pitch);

  level.lava = Lava(in, root, level);
  return level;
}
