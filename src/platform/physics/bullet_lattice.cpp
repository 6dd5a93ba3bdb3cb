// Filing colliders for rays straight down: tiles of a floor marked with a HexLattice go into the
// lattice's cells, everything else into the lists searched one by one.
#include "platform/physics/bullet_lattice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/portable_math.h"
#include "platform/physics/bullet_convert.h"

namespace {
constexpr float kSqrt3 = 1.7320508f;
// A tile counts as on the lattice when its centre lies this close to a cell's, in pitches.
constexpr float kOnLattice = 1e-3f;
// A tile whose collider reaches further than this from its centre (in pitches) could cover
// points beyond its neighbours' cells: it is searched one by one.
constexpr float kMostCorner = 1.9f;
// Room added around the filed area when a tile falls outside it, in cells.
constexpr int kGrowBy = 8;
}  // namespace

const Vector2 BulletWorld::TileLattice::kTowards[6] = {
    {0.5f * kSqrt3, 0.5f}, {0.5f * kSqrt3, -0.5f}, {0.0f, -1.0f}, {-0.5f * kSqrt3, -0.5f}, {-0.5f * kSqrt3, 0.5f}, {0.0f, 1.0f}};

BulletWorld::TileLattice::Cell BulletWorld::TileLattice::CellOf(const Vector2& p) const {
  const float fq = (p.x - origin.x) / (1.5f * pitch);
  const float fr = (p.y - origin.y) / (kSqrt3 * pitch) - 0.5f * fq;
  const float fs = -fq - fr;
  float q = portable::Round(fq);
  float r = portable::Round(fr);
  const float s = portable::Round(fs);
  const float dq = std::abs(q - fq);
  const float dr = std::abs(r - fr);
  const float ds = std::abs(s - fs);
  if (dq > dr && dq > ds) {
    q = -r - s;
  } else if (dr > ds) {
    r = -q - s;
  }
  // Far outside any level the cell is clamped; no tile is filed there.
  constexpr float kFar = 1e8f;
  return {static_cast<int>(std::clamp(q, -kFar, kFar)), static_cast<int>(std::clamp(r, -kFar, kFar))};
}

Vector2 BulletWorld::TileLattice::CentreOf(const Cell& c) const {
  const float q = static_cast<float>(c.q);
  const float r = static_cast<float>(c.r);
  return origin + Vector2(1.5f * pitch * q, kSqrt3 * pitch * (r + 0.5f * q));
}

BulletWorld::ColliderRecord*& BulletWorld::TileLattice::Slot(const Cell& c) {
  if (c.q < minQ_ || c.r < minR_ || c.q >= minQ_ + columns_ || c.r >= minR_ + rows_) {
    const int q0 = columns_ ? std::min(minQ_, c.q - kGrowBy) : c.q - kGrowBy;
    const int r0 = rows_ ? std::min(minR_, c.r - kGrowBy) : c.r - kGrowBy;
    const int q1 = columns_ ? std::max(minQ_ + columns_, c.q + kGrowBy + 1) : c.q + kGrowBy + 1;
    const int r1 = rows_ ? std::max(minR_ + rows_, c.r + kGrowBy + 1) : c.r + kGrowBy + 1;
    std::vector<ColliderRecord*> grown(static_cast<size_t>(q1 - q0) * static_cast<size_t>(r1 - r0), nullptr);
    for (int q = 0; q < columns_; ++q) {
      for (int r = 0; r < rows_; ++r) {
        grown[static_cast<size_t>((q + minQ_ - q0) * (r1 - r0) + (r + minR_ - r0))] = cells_[static_cast<size_t>(q * rows_ + r)];
      }
    }
    cells_ = std::move(grown);
    minQ_ = q0;
    minR_ = r0;
    columns_ = q1 - q0;
    rows_ = r1 - r0;
  }
  return cells_[static_cast<size_t>((c.q - minQ_) * rows_ + (c.r - minR_))];
}

void BulletWorld::FileForRays(ColliderRecord& record) {
  if (options_.latticeRays && FileInLattice(record)) return;
  std::vector<ColliderRecord*>& list = searched_[record.trigger ? 1 : 0];
  record.searchIndex = list.size();
  list.push_back(&record);
}

bool BulletWorld::FileInLattice(ColliderRecord& record) {
  if (record.role != Role::Static || record.trigger || record.size.kind != Collider::Shape::HexPrism) return false;
  const btTransform& pose = record.object->getWorldTransform();
  if (!(pose.getBasis() == btMatrix3x3::getIdentity())) return false;  // a turned tile
  const GameObject* parent = record.collider.get()->gameObject()->parent();
  HexLattice* marker = parent ? parent->GetComponent<HexLattice>() : nullptr;
  if (!marker || !(marker->pitch() > 0.0f)) return false;
  const Vector3 e = record.size.extents;
  if (e.x > kMostCorner * marker->pitch()) return false;
  const Vector3 centre = FromBullet(pose.getOrigin());
  const Vector2 at(centre.x, centre.z);

  auto found = std::find_if(lattices_.begin(), lattices_.end(),
                            [marker](const auto& l) { return l->owner.get() == marker; });
  TileLattice* lattice = found != lattices_.end() ? found->get() : nullptr;
  if (!lattice) {
    auto fresh = std::make_unique<TileLattice>();
    fresh->owner = marker;
    fresh->pitch = marker->pitch();
    fresh->origin = at;
    lattice = fresh.get();
    lattices_.push_back(std::move(fresh));
  }
  const TileLattice::Cell cell = lattice->CellOf(at);
  if (glm::length(lattice->CentreOf(cell) - at) > kOnLattice * lattice->pitch) {
    if (lattice->tiles == 0) std::erase_if(lattices_, [lattice](const auto& l) { return l.get() == lattice; });
    return false;
  }
  // How far the collider reaches from its centre towards a neighbour: towards a flat side,
  // and towards a slanted one (its corners' furthest projection on that direction).
  const float reach = std::max({e.z, 0.5f * kSqrt3 * e.x, 0.25f * kSqrt3 * e.x + 0.5f * e.z});
  lattice->reach = std::max(lattice->reach, reach);
  lattice->bottom = std::min(lattice->bottom, centre.y - e.y);
  lattice->top = std::max(lattice->top, centre.y + e.y);
  ColliderRecord*& slot = lattice->Slot(cell);
  record.nextInCell = slot;
  slot = &record;
  record.lattice = lattice;
  record.cellQ = cell.q;
  record.cellR = cell.r;
  record.filedAt = at;
  record.slants = HexSlants(e);
  ++lattice->tiles;
  return true;
}

void BulletWorld::UnfileForRays(ColliderRecord& record) {
  if (TileLattice* lattice = record.lattice) {
    ColliderRecord** link = &lattice->Slot({record.cellQ, record.cellR});
    while (*link && *link != &record) link = &(*link)->nextInCell;
    if (*link) *link = record.nextInCell;
    record.lattice = nullptr;
    record.nextInCell = nullptr;
    if (--lattice->tiles == 0) std::erase_if(lattices_, [lattice](const auto& l) { return l.get() == lattice; });
    return;
  }
  std::vector<ColliderRecord*>& list = searched_[record.trigger ? 1 : 0];
  const size_t index = record.searchIndex;
  if (index >= list.size() || list[index] != &record) return;
  list[index] = list.back();
  list[index]->searchIndex = index;
  list.pop_back();
}

void BulletWorld::RefileForRays(ColliderRecord& record) {
  const btTransform& pose = record.object->getWorldTransform();
  const Vector3 centre = FromBullet(pose.getOrigin());
  TileLattice& lattice = *record.lattice;
  if (centre.x == record.filedAt.x && centre.z == record.filedAt.y && pose.getBasis() == btMatrix3x3::getIdentity()) {
    // Up or down only (a sinking tile): the same cell.
    lattice.bottom = std::min(lattice.bottom, centre.y - record.size.extents.y);
    lattice.top = std::max(lattice.top, centre.y + record.size.extents.y);
    return;
  }
  UnfileForRays(record);
  FileForRays(record);
}
