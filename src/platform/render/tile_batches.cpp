/*
 * Keeps the world-space vertices of settled hex tiles in equal-sized slots of one array and copies
 * out, per frame, the faces a pass needs. The constructor splits the tile's shape into faces once;
 * Update then moves tiles in and out of slots, and Select reads the slots to fill a TileSelection,
 * so a frame calls Update first. Slot n owns the vertices from n * vertexCount_ on, and a tile
 * keeps its slot until it changes or goes, after which the slot is reused through free_.
 */
#include "platform/render/tile_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Compares bytes, so a change in any field counts, and so does 0.0 against -0.0; a needless
// difference only keeps the tile out of the mesh for a while.
bool Same(const Instance& a, const Instance& b) { return std::memcmp(&a, &b, sizeof(Instance)) == 0; }

// A side that is only just edge-on is kept: the GL's own culling then decides, to the pixel.
constexpr float kEdgeOn = 1e-3f;
}  // namespace

// The library is held by reference and read again in Join, so it must outlive this object.
TileBatches::TileBatches(const ShapeLibrary& shapes) : shapes_(shapes) {
  const auto hex = static_cast<size_t>(Shape::Hex);
  vertexCount_ = shapes.vertexCount[hex];
  auto vertex = [&](uint32_t v) -> const ShapeVertex& { return shapes.vertices[shapes.firstVertex[hex] + v]; };
  // The tile's faces are flat: a triangle's first normal tells its face.
  size_t sides = 0;
  for (uint32_t k = 0; k + 2 < shapes.cornerCount[hex]; k += 3) {
    const uint32_t* t = &shapes.indices[shapes.firstIndex[hex] + k];
    const ShapeVertex& first = vertex(t[0]);
    Face* face = nullptr;
    if (first.normal.y > 0.9f) {
      face = &top_;
    } else if (first.normal.y < -0.9f) {
      face = &bottom_;
    } else {
      // A side found earlier is matched when its normal lies within about 2.5 degrees (a dot
      // product of 0.999); otherwise the next free side is opened. With all six taken, s ends at 6
      // and the triangle goes to no face.
      size_t s = 0;
      while (s < sides && glm::dot(Vector3(sidePlane_[s]), first.normal) < 0.999f) ++s;
      if (s == sides && sides < side_.size()) {
        // Points p of the side satisfy dot(normal, p) == w, so normal * w is itself a point of the
        // plane; Join relies on that.
        sidePlane_[s] = glm::vec4(first.normal, glm::dot(first.normal, first.position));
        ++sides;
      }
      if (s < side_.size()) face = &side_[s];
    }
    if (face) face->Add(t);
  }
  // The caster's corners are the top's rim corners: the same points, found by place.
  const auto caster = static_cast<size_t>(Shape::HexTop);
  for (uint32_t k = 0; k < shapes.vertexCount[caster]; ++k) {
    const Vector3 corner = shapes.vertices[shapes.firstVertex[caster] + k].position;
    uint32_t best = 0;
    float nearest = 1.0e9f;
    for (uint32_t v = 0; v < vertexCount_; ++v) {
      const float d = glm::dot(vertex(v).position - corner, vertex(v).position - corner);
      if (vertex(v).normal.y > 0.9f && d < nearest) {
        nearest = d;
        best = v;
      }
    }
    caster_.vertices.push_back(best);
  }
  // caster_.vertices was filled in the caster's own vertex order, so its triangle numbers can be
  // copied unchanged.
  const uint32_t* casterTriangles = &shapes.indices[shapes.firstIndex[caster]];
  caster_.triangles.assign(casterTriangles, casterTriangles + shapes.cornerCount[caster]);
}

// The tilt limits leave turning about y and scaling free but keep the tile's top level and its
// axis vertical, which the bottomY worked out in Join depends on. Shape and flags are whole
// numbers held as floats, hence the rounding by 0.5.
bool TileBatches::Mergeable(const Instance& tile) {
  constexpr float kTilt = 1e-4f;
  const glm::mat4& m = tile.model;
  const int flags = static_cast<int>(tile.flags + 0.5f);
  return static_cast<int>(tile.shape + 0.5f) == static_cast<int>(Shape::Hex) && tile.layer < 0.5f &&
         (flags & static_cast<int>(kFlagDecal)) == 0 && m[1].y > 0.0f && std::abs(m[1].x) < kTilt &&
         std::abs(m[1].z) < kTilt && std::abs(m[0].y) < kTilt && std::abs(m[2].y) < kTilt;
}

// Builds the slot from t.last, so the caller must set that first, and must call this only while
// t.slot is -1, or the old slot would stay marked as used.
void TileBatches::Join(Tracked& t) {
  if (free_.empty()) {
    free_.push_back(static_cast<uint32_t>(slots_.size()));
    slots_.emplace_back();
    vertices_.resize(slots_.size() * vertexCount_);
  }
  const uint32_t slot = free_.back();
  free_.pop_back();
  t.slot = static_cast<int>(slot);
  // Taken after the growth above, which may move the slots.
  Slot& s = slots_[slot];
  const Instance& tile = t.last;
  const glm::mat4& model = tile.model;
  // As the instanced vertex program does it: the normal over the squared column lengths.
  const glm::mat3 m(model);
  // With columns at right angles this equals the inverse transpose: under scale (2, 1, 1) the
  // normal (1, 1, 0) becomes (0.25, 1, 0), then (0.5, 1, 0) before it is normalized.
  const Vector3 squared(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
  auto normalOf = [&](const Vector3& n) { return glm::normalize(m * (n / squared)); };
  const auto hex = static_cast<size_t>(Shape::Hex);
  TileVertex* out = &vertices_[static_cast<size_t>(slot) * vertexCount_];
  for (uint32_t v = 0; v < vertexCount_; ++v) {
    const ShapeVertex& sv = shapes_.vertices[shapes_.firstVertex[hex] + v];
    out[v] = {Vector3(model * glm::vec4(sv.position, 1.0f)), normalOf(sv.normal), sv.uv, tile.color, tile.layer, tile.flags};
  }
  s.used = true;
  s.bound = WorldBound(model, shapes_.bounds[hex]);
  for (size_t k = 0; k < s.sides.size(); ++k) {
    const Vector3 n = normalOf(Vector3(sidePlane_[k]));
    // A point of the local plane is moved to the world to find the new offset: with normal (1, 0,
    // 0) and w 0.5, a tile scaled by 2 and placed at x 10 gets a point at x 11 and so offset 11.
    const Vector3 onIt(model * glm::vec4(Vector3(sidePlane_[k]) * sidePlane_[k].w, 1.0f));
    s.sides[k] = glm::vec4(n, glm::dot(n, onIt));
  }
  s.bottomY = model[3].y - model[1].y * kHexHalfHeight;
}

// The old vertices stay in the array until another Join overwrites them; Select passes them over
// because `used` is false.
void TileBatches::Leave(Tracked& t) {
  if (t.slot < 0) return;
  slots_[static_cast<size_t>(t.slot)].used = false;
  free_.push_back(static_cast<uint32_t>(t.slot));
  t.slot = -1;
}

void TileBatches::Update(const std::vector<Instance>& tiles, std::vector<Instance>& loose) {
  ++frame_;
  for (const Instance& tile : tiles) {
    if (!Mergeable(tile)) {
      loose.push_back(tile);
      continue;
    }
    auto [it, added] = tracked_.try_emplace(tile.id);
    Tracked& t = it->second;
    if (!added && t.seen == frame_) {  // a second tile of one id this frame: never merged twice
      loose.push_back(tile);
      continue;
    }
    t.seen = frame_;
    if (added) {  // new: merged as it stands
      t.last = tile;
      Join(t);
      continue;
    }
    // After a change in frame 100 quiet is 0; frames 101 to 130 without a change raise it to 30,
    // so the tile is drawn loose through 129 and joins in 130.
    if (Same(t.last, tile)) {
      ++t.quiet;
    } else {
      Leave(t);
      t.last = tile;
      t.quiet = 0;
    }
    if (t.slot < 0 && t.quiet >= kSettleFrames) Join(t);
    if (t.slot < 0) loose.push_back(tile);
  }
  // Also drops a tile that is still there but no longer mergeable, since it was not marked as
  // seen. Leave must come before erase, or the slot would never return to free_.
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    if (it->second.seen == frame_) {
      ++it;
      continue;
    }
    Leave(it->second);
    it = tracked_.erase(it);
  }
}

void TileSelection::Clear() {
  vertices.clear();
  indices.clear();
  casters.clear();
  casterIndices.clear();
  plain = seeThrough = 0;
  tiles = 0;
}

void TileBatches::Face::Add(const uint32_t* triangle) {
  for (int k = 0; k < 3; ++k) {
    const auto at = std::find(vertices.begin(), vertices.end(), triangle[k]);
    // For a vertex not yet listed, the distance to the end is the number it is about to get.
    // Triangles 4 5 6 and 4 6 7 give vertices 4 5 6 7 and numbers 0 1 2, 0 2 3.
    triangles.push_back(static_cast<uint32_t>(at - vertices.begin()));
    if (at == vertices.end()) vertices.push_back(triangle[k]);
  }
}

void TileBatches::AppendFace(uint32_t slot, const Face& face, TileSelection& out) const {
  const auto base = static_cast<uint32_t>(out.vertices.size());
  const TileVertex* tile = &vertices_[static_cast<size_t>(slot) * vertexCount_];
  for (const uint32_t v : face.vertices) out.vertices.push_back(tile[v]);
  for (const uint32_t t : face.triangles) out.indices.push_back(base + t);
}

void TileBatches::Select(const TileViews& views, TileSelection& out) {
  out.Clear();
  order_.clear();
  faded_.clear();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.used || !views.camera.Overlaps(Vector3(s.bound), s.bound.w)) continue;
    const Vector3 d = Vector3(s.bound) - views.eye;
    // The squared distance orders tiles as the distance does, without a root; equal ones fall back
    // to slot order.
    order_.emplace_back(glm::dot(d, d), i);
  }
  // Nearest first, so that the depth test spares the pixels of what lies behind.
  std::sort(order_.begin(), order_.end());
  out.tiles = order_.size();
  auto appendCamera = [&](uint32_t i) {
    const Slot& s = slots_[i];
    AppendFace(i, top_, out);
    for (size_t k = 0; k < s.sides.size(); ++k) {
      // The left side is the eye's distance in front of the side's plane, negative when the eye is
      // behind it.
      if (glm::dot(Vector3(s.sides[k]), views.eye) - s.sides[k].w > -kEdgeOn) AppendFace(i, side_[k], out);
    }
    if (views.eye.y < s.bottomY) AppendFace(i, bottom_, out);
  };
  for (const auto& [distance, i] : order_) {
    const Slot& s = slots_[i];
    // Join gives all of a tile's vertices the same flags, so the first one answers for the tile.
    const int flags = static_cast<int>(vertices_[static_cast<size_t>(i) * vertexCount_].flags + 0.5f);
    const bool holes = (flags & static_cast<int>(kFlagSeeThrough)) != 0 && views.seeThrough &&
                       views.seeThrough->MayFade(Vector3(s.bound), s.bound.w);
    if (holes) {
      faded_.push_back(i);
    } else {
      appendCamera(i);
    }
  }
  // Must be read before the faded tiles are appended: it is both the count of the plain draw and
  // the first index of the see-through one.
  out.plain = static_cast<uint32_t>(out.indices.size());
  for (const uint32_t i : faded_) appendCamera(i);
  out.seeThrough = static_cast<uint32_t>(out.indices.size()) - out.plain;
  if (views.light) {
    // Goes over all slots again rather than order_, because a tile outside the camera's view can
    // still cast a shadow into it.
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      const Slot& s = slots_[i];
      const Vector3 centre(s.bound);
      if (s.used && views.light->Overlaps(centre, s.bound.w) &&
          views.camera.MayShadow(centre, s.bound.w, views.lightDirection)) {
        const auto base = static_cast<uint32_t>(out.casters.size());
        const TileVertex* tile = &vertices_[static_cast<size_t>(i) * vertexCount_];
        for (const uint32_t v : caster_.vertices) out.casters.push_back(tile[v].position);
        for (const uint32_t t : caster_.triangles) out.casterIndices.push_back(base + t);
      }
    }
  }
}
