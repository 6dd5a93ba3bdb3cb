// Questions asked of the Bullet world: ray casts and the state hash.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"

namespace {
constexpr float kMaxRayLength = 1e5f;  // an "infinite" ray reaches this far
constexpr float kShortRay = 4.0f;
}  // namespace

bool BulletWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                          bool hitTriggers, RaycastHit* hit) {
  if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0.0f)) return false;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vector3 unit = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);

  // The broadphase hands over every collider whose box the ray crosses; each is then tested
  // exactly against its shape, which is both quicker and more precise than a general cast.
  struct Nearest final : btBroadphaseRayCallback {
    Nearest(const Vector3& o, const Vector3& d, float r, bool triggers)
        : origin(o), direction(d), best(r), hitTriggers(triggers) {
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
      }
      m_lambda_max = r;
    }
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const ColliderRecord* record = RecordOf(object);
      const Collider* collider = record ? record->collider.get() : nullptr;
      if (!collider || (collider->isTrigger() && !hitTriggers)) return true;
      const btTransform& pose = object->getWorldTransform();
      const btMatrix3x3 toLocal = pose.getBasis().transpose();
      float distance;
      Vector3 normal;
      if (!RayEnters(record->size, FromBullet(pose.invXform(ToBullet(origin))), FromBullet(toLocal * ToBullet(direction)),
                     best, distance, normal)) {
        return true;
      }
      // Equally near hits go to the collider that entered the world first.
      if (found && distance == best && record->key > bestRecord->key) return true;
      found = true;
      best = distance;
      bestRecord = record;
      bestNormal = FromBullet(pose.getBasis() * ToBullet(normal));
      return true;
    }
    Vector3 origin, direction;
    float best;
    bool hitTriggers;
    bool found = false;
    const ColliderRecord* bestRecord = nullptr;
    Vector3 bestNormal{0.0f};
  } nearest(origin, unit, reach, hitTriggers);
  // Both trees of the broadphase (moving and resting objects). A short ray (every probe of the
  // game) asks for the boxes overlapping its own box, which is quicker than following the ray
  // through the tree; a long one follows the ray, with a stack kept between casts.
  struct Leaves final : btDbvt::ICollide {
    explicit Leaves(Nearest& r) : ray(r) {}
    void Process(const btDbvtNode* leaf) override { ray.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
    Nearest& ray;
  } leaves(nearest);
  const Vector3 end = origin + unit * reach;
  if (reach <= kShortRay) {
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBullet(glm::min(origin, end)), ToBullet(glm::max(origin, end)));
    for (const btDbvt& tree : broadphase_.m_sets) tree.collideTV(tree.m_root, box, leaves);
  } else {
    for (const btDbvt& tree : broadphase_.m_sets) {
      tree.rayTestInternal(tree.m_root, ToBullet(origin), ToBullet(end), nearest.m_rayDirectionInverse, nearest.m_signs,
                           nearest.m_lambda_max, btVector3(0, 0, 0), btVector3(0, 0, 0), rayStack_, leaves);
    }
  }
  if (!nearest.found) return false;
  if (hit) {
    hit->collider = nearest.bestRecord->collider;
    hit->point = origin + unit * nearest.best;
    hit->normal = nearest.bestNormal;
    hit->distance = nearest.best;
  }
  return true;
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
    for (int i = 0; i < 3; ++i) mix(std::bit_cast<uint32_t>(static_cast<float>(v[i])));
  };
  for (const auto& record : bodies_) {
    const btRigidBody& b = *record->body;
    mix(record->key);
    mixVector(b.getWorldTransform().getOrigin());
    const btQuaternion q = b.getWorldTransform().getRotation();
    for (int i = 0; i < 4; ++i) mix(std::bit_cast<uint32_t>(static_cast<float>(q[i])));
    mixVector(b.getLinearVelocity());
    mixVector(b.getAngularVelocity());
  }
  return hash;
}
