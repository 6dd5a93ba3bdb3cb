// Questions asked of the Bullet world: ray casts and the state hash.
#include <algorithm>
#include <cstring>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_lattice.h"
#include "platform/physics/physics.h"

namespace {

uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
constexpr float kMaxRayLength = 1e5f;  // an "infinite" ray reaches this far
constexpr float kShortRay = 4.0f;
}  // namespace

// The nearest collider along a ray among those offered; equally near hits go to the collider
// that entered the world first, so the answer does not depend on the order of offers.
struct BulletWorld::RayQuery {
  Vector3 origin;
  Vector3 direction;  // unit
  float best;         // the reach, then the nearest hit's distance
  bool hitTriggers;
  bool found = false;
  const ColliderRecord* bestRecord = nullptr;
  Vector3 bestNormal{0.0f};

  void Offer(const ColliderRecord* record, const btCollisionObject& object) {
    const Collider* collider = record ? record->collider.get() : nullptr;
    if (!collider || (collider->isTrigger() && !hitTriggers)) return;
    const btTransform& pose = object.getWorldTransform();
    const btMatrix3x3 toLocal = pose.getBasis().transpose();
    float distance;
    Vector3 normal;
    if (!RayEnters(record->size, FromBullet(pose.invXform(ToBullet(origin))), FromBullet(toLocal * ToBullet(direction)),
                   best, distance, normal)) {
      return;
    }
    Take(record, pose, distance, normal);
  }

  // A tile filed on a lattice, for a ray straight down: the tile stands in the world's axes, so
  // the ray runs straight down in the tile's own axes too, and only its top and bottom can be
  // entered. The same answer as Offer.
  void OfferTile(const ColliderRecord* record) {
    const Collider* collider = record->collider.get();
    if (!collider || (collider->isTrigger() && !hitTriggers)) return;
    const btTransform& pose = record->object->getWorldTransform();
    float distance;
    Vector3 normal;
    if (!RayDownEntersHexPrism(record->size.extents, record->slants, origin - FromBullet(pose.getOrigin()), direction.y,
                               best, distance, normal)) {
      return;
    }
    Take(record, pose, distance, normal);
  }

  void Take(const ColliderRecord* record, const btTransform& pose, float distance, const Vector3& normal) {
    if (found && distance == best && record->key > bestRecord->key) return;
    found = true;
    best = distance;
    bestRecord = record;
    bestNormal = FromBullet(pose.getBasis() * ToBullet(normal));
  }
};

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                          bool hitTriggers, RaycastHit* hit) {
  if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0.0f)) return false;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vector3 unit = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  RayQuery query{origin, unit, reach, hitTriggers};

  if (unit.x == 0.0f && unit.z == 0.0f && unit.y < 0.0f) {
    RaycastDown(query);
  } else {
    // The broadphase hands over every collider whose box the ray crosses; each is then tested
    // exactly against its shape, which is both quicker and more precise than a general cast.
    struct Leaves final : btDbvt::ICollide {
      explicit Leaves(RayQuery& r) : ray(r) {}
      void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ray.Offer(RecordOf(object), *object);
      }
      RayQuery& ray;
    } leaves(query);
    // Both trees of the broadphase (moving and resting objects). A short ray asks for the
    // boxes overlapping its own box, which is quicker than following the ray through the
    // tree; a long one follows the ray, with a stack kept between casts.
    // A short ray that passes above or below every floor meets only the colliders searched one
    // by one: the same colliders the tree would hand over.
    const Vector3 end = origin + unit * reach;
    if (reach <= kShortRay) {
      const btVector3 min = ToBullet(glm::min(origin, end));
      const btVector3 max = ToBullet(glm::max(origin, end));
      if (options_.latticeRays && !LatticeBetween(min.y(), max.y())) {
        OfferSearched(query, min, max);
      } else {
        const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
        for (const btDbvt& tree : broadphase_.m_sets) tree.collideTV(tree.m_root, box, leaves);
      }
    } else {
      btVector3 inverse;
      unsigned signs[3];
      for (int i = 0; i < 3; ++i) {
        inverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
        signs[i] = inverse[i] < 0.0f;
      }
      for (const btDbvt& tree : broadphase_.m_sets) {
        tree.rayTestInternal(tree.m_root, ToBullet(origin), ToBullet(end), inverse, signs, reach, btVector3(0, 0, 0),
                             btVector3(0, 0, 0), rayStack_, leaves);
      }
    }
  }
  if (!query.found) return false;
  if (hit) {
    hit->collider = query.bestRecord->collider;
    hit->point = origin + unit * query.best;
    hit->normal = query.bestNormal;
    hit->distance = query.best;
  }
  return true;
}

// A ray straight down: the tiles of the floors it passes come from their lattice cells (the
// cell under the ray, and a neighbour where its collider reaches across the seam); the other
// colliders are searched one by one, by the box the broadphase holds for them, as the tree
// would be.
void BulletWorld::RaycastDown(RayQuery& query) const {
  const Vector3& o = query.origin;
  const float low = o.y - query.best;
  const Vector2 at(o.x, o.z);
  for (const auto& lattice : lattices_) {
    if (lattice->top < low || lattice->bottom > o.y) continue;
    const TileLattice::Cell cell = lattice->CellOf(at);
    for (const ColliderRecord* r = lattice->At(cell); r; r = r->nextInCell) query.OfferTile(r);
    // A neighbour's collider reaches this far into the cell, measured from the cell's centre.
    constexpr float kSlack = 1e-4f;
    const float apothem = 0.5f * 1.7320508f * lattice->pitch;
    const float from = 2.0f * apothem - lattice->reach - kSlack * lattice->pitch;
    const Vector2 offset = at - lattice->CentreOf(cell);
    // Well inside the circle of that radius no neighbour reaches: each test below projects the
    // offset on a unit vector, which is never longer than the offset (0.98: room for rounding).
    if (from > 0.0f && glm::dot(offset, offset) < 0.98f * from * from) continue;
    for (int i = 0; i < 6; ++i) {
      if (glm::dot(offset, TileLattice::kTowards[i]) < from) continue;
      const TileLattice::Cell next{cell.q + TileLattice::kSteps[i].q, cell.r + TileLattice::kSteps[i].r};
      for (const ColliderRecord* r = lattice->At(next); r; r = r->nextInCell) query.OfferTile(r);
    }
  }
  OfferSearched(query, btVector3(o.x, low, o.z), btVector3(o.x, o.y, o.z));
}

bool BulletWorld::LatticeBetween(float low, float high) const {
  const float slack = 1e-3f * (1.0f + std::abs(low) + std::abs(high));
  for (const auto& lattice : lattices_) {
    if (lattice->bottom <= high + slack && lattice->top >= low - slack) return true;
  }
  return false;
}

// As the tree finds them: every box that meets the query's box, edges included.
void BulletWorld::OfferSearched(RayQuery& query, const btVector3& min, const btVector3& max) const {
  for (int list = 0; list < (query.hitTriggers ? 2 : 1); ++list) {
    for (const ColliderRecord* r : searched_[list]) {
      const auto* proxy = static_cast<const btDbvtProxy*>(r->object->getBroadphaseHandle());
      if (!proxy || !proxy->leaf) continue;
      const btDbvtVolume& box = proxy->leaf->volume;
      const btVector3& boxMin = box.Mins();
      const btVector3& boxMax = box.Maxs();
      if (max.x() < boxMin.x() || min.x() > boxMax.x() || max.y() < boxMin.y() || min.y() > boxMax.y() ||
          max.z() < boxMin.z() || min.z() > boxMax.z()) {
        continue;
      }
      query.Offer(r, *r->object);
    }
  }
}

uint64_t BulletWorld::StateHash() const {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&hash](uint64_t word) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (word >> (8 * i)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  auto mixVector = [&mix](const btVector3& v) {
    for (int i = 0; i < 3; ++i) mix(FloatBits(static_cast<float>(v[i])));
  };
  for (const auto& record : bodies_) {
    const btRigidBody& b = *record->body;
    mix(record->key);
    mixVector(b.getWorldTransform().getOrigin());
    const btQuaternion q = b.getWorldTransform().getRotation();
    for (int i = 0; i < 4; ++i) mix(FloatBits(static_cast<float>(q[i])));
    mixVector(b.getLinearVelocity());
    mixVector(b.getAngularVelocity());
  }
  return hash;
}
