#include "platform/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/portable_math.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_lattice.h"
#include "platform/physics/physics.h"

namespace {
// A manifold point this close (or closer) counts as touching. A resting body hovers around
// zero distance; the slop keeps such a contact from flickering between begin and end.
constexpr float kTouchDistance = 0.01f;
// Contacts a body is given room for: a character on a floor of tiles touches a handful of
// them, its trigger hooks and a coin or two.
constexpr size_t kContactsPerBody = 32;
constexpr float kAngularDrag = 0.05f;
// A moving static collider's box is filed with room for this many more moves like its last one,
// and never more than kMostRoom beyond its box on any side (an object put somewhere else).
constexpr float kMovesFiledAhead = 10.0f;
constexpr float kMostRoom = 2.0f;

// Collision groups: dynamic bodies meet everything; static colliders meet no other static;
// kinematic bodies and followers meet no other kinematic.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kAll = btBroadphaseProxy::AllFilter;

btTransform PoseOf(const Collider& collider) {
  const Transform& t = collider.transform();
  return btTransform(ToBullet(t.rotation()), ToBullet(t.TransformPoint(collider.center())));
}

// Drag as the share of velocity lost per second, turned into Bullet's damping, which keeps
// (1 - damping) of the velocity per second.
float Damping(float drag, float dt) {
  const float keptPerStep = std::max(0.0f, 1.0f - drag * dt);
  return std::clamp(1.0f - portable::Pow(keptPerStep, 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

std::unique_ptr<PhysicsWorld> CreateBulletWorld() { return std::make_unique<BulletWorld>(); }

std::unique_ptr<PhysicsWorld> CreateBulletWorldWith(const BulletOptions& options) {
  return std::make_unique<BulletWorld>(options);
}

// ---------------------------------------------------------------- Bullet world, bodies only

void BodiesOnlyWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

void BodiesOnlyWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
  }
}

// Bullet predicts every awake body's next pose here to see whether it moves far enough to be
// swept for continuous collision; a body without a motion threshold (all of ours) never is.
void BodiesOnlyWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void BodiesOnlyWorld::calculateSimulationIslands() {
  // As Bullet does it, over the non-static bodies only: static and kinematic objects keep the
  // island tag -1 they are created with and never merge islands.
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  int index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
    body->setCompanionId(-1);
    body->setHitFraction(1);
  }
  islands.initUnionFind(index);
  islands.findUnions(getDispatcher(), this);
  index = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) {
      body->setIslandTag(-1);
      body->setCompanionId(-2);
      continue;
    }
    body->setIslandTag(islands.getUnionFind().find(index));
    islands.getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
    body->setCompanionId(-1);
    ++index;
  }
}

BulletWorld::BulletWorld(const BulletOptions& options) : tracker_(&BulletWorld::KeyOf), options_(options) {
  if (options.tileContacts) tileContacts_.Register(dispatcher_, config_);
  world_.setGravity(ToBullet(Physics::gravity()));
  world_.setForceUpdateAllAabbs(false);  // static objects update their box only when moved
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
}

BulletWorld::~BulletWorld() {
  // The engine takes every component out of the scene first; anything left is detached here.
  assert(colliders_.empty() && bodies_.empty());
  for (auto& record : colliders_) {
    if (record->own) world_.removeCollisionObject(record->own.get());
    if (Collider* c = record->collider.get()) c->SetBackend(nullptr);
  }
  for (auto& record : bodies_) {
    world_.removeRigidBody(record->body.get());
    if (Rigidbody* rb = record->rigidbody.get()) rb->SetBackend(nullptr);
  }
}

// ---------------------------------------------------------------- records

BulletWorld::ColliderRecord* BulletWorld::RecordOf(const Collider& collider) {
  return static_cast<ColliderRecord*>(collider.backend());
}

BulletWorld::BodyRecord* BulletWorld::RecordOf(const Rigidbody& body) {
  return static_cast<BodyRecord*>(body.backend());
}

BulletWorld::ColliderRecord* BulletWorld::RecordOf(const btCollisionObject* object) {
  return static_cast<ColliderRecord*>(object->getUserPointer());
}

uint64_t BulletWorld::KeyOf(const Collider& collider) {
  const ColliderRecord* record = RecordOf(collider);
  return record ? record->key : 0;
}

BulletWorld::BodyRecord* BulletWorld::BodyAbove(GameObject* object) const {
  for (GameObject* o = object; o; o = o->parent()) {
    if (auto* rb = o->GetComponent<Rigidbody>()) {
      if (BodyRecord* record = RecordOf(*rb)) return record;
    }
  }
  return nullptr;
}

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const ColliderRecord* ra = RecordOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ColliderRecord* rb = RecordOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  // Colliders of one body never meet each other (a character's trigger child and its capsule).
  return ra && rb && (!ra->body || ra->body != rb->body);
}

bool BulletWorld::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (!a->isActive() && !b->isActive()) {
    auto movedNow = [this](const btCollisionObject* o) {
      const ColliderRecord* r = RecordOf(o);
      return r && r->role == Role::Static && r->movedBefore == step;
    };
    if (movedNow(a) && !b->isStaticObject()) {
      b->activate(true);
    } else if (movedNow(b) && !a->isStaticObject()) {
      a->activate(true);
    } else {
      return false;
    }
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

void BulletWorld::WakePartners(const ColliderRecord& record) {
  tracker_.ForEachPartner(record.key, [](const Handle<Collider>& partner) {
    const Collider* c = partner.get();
    const ColliderRecord* r = c ? RecordOf(*c) : nullptr;
    if (r && r->object && !r->object->isStaticObject()) r->object->activate(true);
  });
}

// ---------------------------------------------------------------- colliders

void BulletWorld::Seat(ColliderRecord& record) {
  Collider& collider = *record.collider.get();
  record.boxFiled = false;
  record.movesFiled = false;
  record.size = MeasureShape(collider);
  record.scale = collider.transform().lossyScale();
  record.trigger = collider.isTrigger();
  BodyRecord* body = BodyAbove(collider.gameObject());
  record.body = body;
  if (body && !body->shape && body->rigidbody.get()->gameObject() == collider.gameObject()) {
    record.role = Role::Shape;
    record.object = body->body.get();
    body->shape = &record;
    RebuildBody(*body);
    FileForRays(record);
    return;
  }
  record.role = body ? Role::Follower : Role::Static;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(shapes_.Get(record.size));
  object->setWorldTransform(PoseOf(collider));
  object->setUserPointer(&record);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  if (body) {
    world_.addCollisionObject(object.get(), kKinematicGroup, kAll ^ kKinematicGroup);
    object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    world_.addCollisionObject(object.get(), kStaticGroup, kAll ^ kStaticGroup);
    object->forceActivationState(ISLAND_SLEEPING);  // static: never part of the per-step work
  }
  record.object = object.get();
  record.own = std::move(object);
  FileForRays(record);
}

void BulletWorld::Unseat(ColliderRecord& record) {
  if (!record.object) return;
  UnfileForRays(record);
  BodyRecord* body = record.body;
  record.object = nullptr;
  record.body = nullptr;
  if (record.role == Role::Shape) {
    body->shape = nullptr;
    RebuildBody(*body);  // the body goes on without a shape
    return;
  }
  world_.removeCollisionObject(record.own.get());
  record.own.reset();
}

void BulletWorld::Reseat(ColliderRecord& record) {
  Unseat(record);
  Seat(record);
}

void BulletWorld::ReseatAttached(GameObject& object, const BodyRecord* leaving) {
  object.ForEachComponentInChildren<Collider>(true, [&](Collider& c) {
    ColliderRecord* record = RecordOf(c);
    if (!record || (leaving && record->body != leaving)) return;
    if (leaving && record->role == Role::Shape) {
      if (record->object) UnfileForRays(*record);
      record->object = nullptr;  // the body itself is leaving: nothing to rebuild
      record->body = nullptr;
    } else {
      Unseat(*record);
    }
    // A collider that is about to leave as well (its object is being deactivated) stays out.
    if (c.isActiveAndEnabled()) Seat(*record);
  });
}

// The broadphase is told only when the collider's box leaves the box it holds: a coin spinning
// about its own axis keeps its box and stays in the resting tree. (A moved resting object goes
// over to the moving tree, is paired again and later filed back, which costs far more.)
//
// A static collider that moves (a sinking tile) is filed with room for several more moves like
// its last one, so the broadphase searches its trees for new partners once every few moves
// instead of on every move. While it moves inside that room it is handed the box it holds again:
// that keeps it in the moving tree (Bullet files an object back into the resting tree after two
// steps without an update) at the cost of a list move, with no search.
void BulletWorld::SyncOwnObject(ColliderRecord& record) {
  btCollisionObject& object = *record.own;
  const btVector3 from = object.getWorldTransform().getOrigin();
  object.setWorldTransform(PoseOf(*record.collider.get()));
  btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (!proxy) return;
  btVector3 min;
  btVector3 max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  min -= threshold;
  max += threshold;
  const btVector3 held0 = proxy->m_aabbMin;
  const btVector3 held1 = proxy->m_aabbMax;
  const bool fits = min.x() >= held0.x() && min.y() >= held0.y() && min.z() >= held0.z() && max.x() <= held1.x() &&
                    max.y() <= held1.y() && max.z() <= held1.z();
  record.boxFiled = true;
  if (record.role != Role::Static) {
    if (!fits) broadphase_.setAabb(proxy, min, max, &dispatcher_);
    return;
  }
  record.movedBefore = dispatcher_.step;
  if (fits) {
    if (record.movesFiled) broadphase_.setAabb(proxy, held0, held1, &dispatcher_);
    return;
  }
  const btVector3 room = (object.getWorldTransform().getOrigin() - from) * kMovesFiledAhead;
  for (int axis = 0; axis < 3; ++axis) {
    const float r = std::clamp(room[axis], -kMostRoom, kMostRoom);
    (r < 0.0f ? min : max)[axis] += r;
  }
  broadphase_.setAabb(proxy, min, max, &dispatcher_);
  record.movesFiled = true;
}

void BulletWorld::AddCollider(Collider& collider) {
  if (RecordOf(collider)) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->key = nextKey_++;
  record->index = colliders_.size();
  collider.SetBackend(record.get());
  ColliderRecord& seated = *record;
  colliders_.push_back(std::move(record));
  Seat(seated);
}

void BulletWorld::RemoveCollider(Collider& collider) {
  ColliderRecord* record = RecordOf(collider);
  if (!record) return;
  WakePartners(*record);  // whatever rested on it falls
  tracker_.Leave(record->key);
  const bool wasShape = record->role == Role::Shape;
  Unseat(*record);
  collider.SetBackend(nullptr);
  const size_t index = record->index;
  std::swap(colliders_[index], colliders_.back());
  colliders_[index]->index = index;
  colliders_.pop_back();
  if (wasShape) {
    // Another collider on the body's object takes over as its shape.
    for (const auto& component : collider.gameObject()->components()) {
      auto* other = component->Is<Collider>() ? static_cast<Collider*>(component.get()) : nullptr;
      ColliderRecord* otherRecord = other ? RecordOf(*other) : nullptr;
      if (otherRecord && otherRecord->object) Reseat(*otherRecord);
    }
  }
  tracker_.Deliver();
}

void BulletWorld::MoveCollider(Collider& collider) {
  ColliderRecord* record = RecordOf(collider);
  if (!record || !record->object || record->role == Role::Shape) return;  // a shape moves with its body
  if (collider.transform().lossyScale() != record->scale) {
    Reseat(*record);
    return;
  }
  if (TurnsInPlace(*record)) return;
  SyncOwnObject(*record);
  if (record->lattice) RefileForRays(*record);
  if (record->role == Role::Static) WakePartners(*record);
}

// A sphere turned about its centre (a spinning coin) keeps the box it was filed with, every
// contact and the pose it was filed with: nothing Bullet works out for a sphere depends on its
// turn (its box, its support point in the pair tests and the sphere-box test are its centre and
// radius), so neither the broadphase, nor its object, nor its partners hear.
bool BulletWorld::TurnsInPlace(ColliderRecord& record) {
  const Collider& collider = *record.collider.get();
  if (!record.boxFiled || record.size.kind != Collider::Shape::Sphere || collider.center() != Vector3(0.0f)) {
    return false;
  }
  return record.own->getWorldTransform().getOrigin() == ToBullet(collider.transform().position());
}

void BulletWorld::ReshapeCollider(Collider& collider) {
  if (ColliderRecord* record = RecordOf(collider)) Reseat(*record);
}

// ---------------------------------------------------------------- bodies

btTransform BulletWorld::BodyPose(const BodyRecord& record) const {
  if (record.shape) return PoseOf(*record.shape->collider.get());
  const Transform& t = record.rigidbody.get()->transform();
  return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

void BulletWorld::RebuildBody(BodyRecord& record) {
  btRigidBody& b = *record.body;
  if (b.isInWorld()) world_.removeRigidBody(&b);
  const Rigidbody& rb = *record.rigidbody.get();
  const bool kinematic = rb.isKinematic();
  const ColliderRecord* shapeRecord = record.shape;
  btCollisionShape* shape = shapeRecord ? shapes_.Get(shapeRecord->size) : shapes_.empty();
  b.setCollisionShape(shape);
  b.setUserPointer(record.shape);

  // Kinematic bodies have no mass; Bullet marks a massless body static, so the flags go last.
  const float mass = kinematic ? 0.0f : rb.mass();
  btVector3 inertia(0, 0, 0);
  if (shapeRecord && !kinematic) shape->calculateLocalInertia(mass, inertia);
  b.setMassProps(mass, inertia);
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!shapeRecord || shapeRecord->collider.get()->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(flags);
  b.updateInertiaTensor();

  const uint32_t c = rb.constraints();
  auto free = [c](uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
  b.setLinearFactor({free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)});
  b.setAngularFactor({free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)});
  const float dt = Engine::exists() ? Engine::current().fixedDeltaTime() : 0.02f;
  b.setDamping(Damping(rb.drag(), dt), Damping(kAngularDrag, dt));
  if (kinematic != record.kinematic) {
    b.setLinearVelocity({0, 0, 0});
    b.setAngularVelocity({0, 0, 0});
    record.kinematic = kinematic;
  }
  const bool gravity = rb.useGravity() && !kinematic;
  b.setFlags(gravity ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  b.setGravity(gravity ? world_.getGravity() : btVector3(0, 0, 0));

  const btTransform pose = BodyPose(record);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  const int group = kinematic ? kKinematicGroup : kDynamicGroup;
  const int mask = !shapeRecord ? 0 : kinematic ? (kAll ^ kKinematicGroup) : kAll;
  world_.addRigidBody(&b, group, mask);
  b.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.activate(true);
}

void BulletWorld::AddBody(Rigidbody& body) {
  if (RecordOf(body)) return;
  auto record = std::make_unique<BodyRecord>();
  record->rigidbody = &body;
  record->key = nextKey_++;
  record->kinematic = body.isKinematic();
  record->body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(body.mass(), nullptr, shapes_.empty()));
  body.SetBackend(record.get());
  BodyRecord& added = *record;
  bodies_.push_back(std::move(record));
  // Room for every body's contacts, made as the bodies come (while the scene is built).
  const size_t contacts = bodies_.size() * kContactsPerBody;
  touches_.reserve(contacts);
  tracker_.Reserve(contacts);
  RebuildBody(added);
  // Colliders already in the world on this object or below now move with the body.
  ReseatAttached(*body.gameObject(), nullptr);
}

void BulletWorld::RemoveBody(Rigidbody& body) {
  BodyRecord* record = RecordOf(body);
  if (!record) return;
  body.SetBackend(nullptr);
  world_.removeRigidBody(record->body.get());
  // Its colliders stand alone from now on, or follow a body further up.
  ReseatAttached(*body.gameObject(), record);
  std::erase_if(bodies_, [record](const auto& b) { return b.get() == record; });
}

void BulletWorld::MoveBody(Rigidbody& body) {
  BodyRecord* record = RecordOf(body);
  if (!record) return;
  if (record->shape && body.transform().lossyScale() != record->shape->scale) {
    Reseat(*record->shape);  // rebuilt at the new size and pose
    return;
  }
  btRigidBody& b = *record->body;
  const btTransform pose = BodyPose(*record);
  b.setWorldTransform(pose);
  // A kinematic body keeps its last pose for interpolation, so Bullet sees it move.
  if (!b.isKinematicObject()) b.setInterpolationWorldTransform(pose);
  world_.updateSingleAabb(&b);
  b.activate(true);
}

void BulletWorld::ConfigureBody(Rigidbody& body) {
  if (BodyRecord* record = RecordOf(body)) RebuildBody(*record);
}

Vector3 BulletWorld::Velocity(const Rigidbody& body) const {
  const BodyRecord* record = RecordOf(body);
  return record ? FromBullet(record->body->getLinearVelocity()) : Vector3(0.0f);
}

void BulletWorld::SetVelocity(Rigidbody& body, const Vector3& velocity) {
  if (BodyRecord* record = RecordOf(body)) {
    record->body->setLinearVelocity(ToBullet(velocity));
    record->body->activate(true);
  }
}

Vector3 BulletWorld::AngularVelocity(const Rigidbody& body) const {
  const BodyRecord* record = RecordOf(body);
  return record ? FromBullet(record->body->getAngularVelocity()) : Vector3(0.0f);
}

void BulletWorld::SetAngularVelocity(Rigidbody& body, const Vector3& velocity) {
  if (BodyRecord* record = RecordOf(body)) {
    // Locked axes do not turn, whatever is asked.
    record->body->setAngularVelocity(ToBullet(velocity) * record->body->getAngularFactor());
    record->body->activate(true);
  }
}

void BulletWorld::AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) {
  BodyRecord* record = RecordOf(body);
  if (!record || record->body->isKinematicObject()) return;
  if (mode == ForceMode::Impulse) {
    record->body->applyCentralImpulse(ToBullet(force));
  } else {
    record->body->applyCentralForce(ToBullet(force));  // Bullet clears forces after each step
  }
  record->body->activate(true);
}

// ---------------------------------------------------------------- step

void BulletWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  world_.stepSimulation(dt, 0, dt);  // exactly one internal step of dt
  ++dispatcher_.step;
  BalanceRestingTree();
  WriteBack();
  tracker_.Update(CollectTouches());
}

void BulletWorld::BalanceRestingTree() {
  // Objects that stop moving pass into the broadphase's resting tree one insertion at a time,
  // and Bullet evens that tree out only a few nodes per step. After a floor arrives in bulk
  // (a level activated) the tree is rebuilt once, so ray casts over it stay shallow at once.
  constexpr int kRebuildAfter = 256;  // leaves gained since the last rebuild
  // Bullet pairs up small groups bottom-up at a cost cubic in the group size: its default of
  // 128 makes a 2000-tile rebuild take about 25 ms; groups of 8 take about 1 ms and serve ray
  // casts as well.
  constexpr int kBottomUpBelow = 8;
  btDbvt& resting = broadphase_.m_sets[1];
  if (resting.m_leaves < balancedLeaves_) balancedLeaves_ = resting.m_leaves;
  if (resting.m_leaves - balancedLeaves_ < kRebuildAfter) return;
  resting.optimizeTopDown(kBottomUpBelow);
  balancedLeaves_ = resting.m_leaves;
}

void BulletWorld::WriteBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& record = *bodies_[i];
    const btRigidBody& b = *record.body;
    const bool awake = b.isActive();
    const bool moved = awake || record.awake;
    record.awake = awake;
    Rigidbody* rb = record.rigidbody.get();
    if (!moved || b.isKinematicObject() || !rb) continue;
    const btTransform& pose = b.getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    const Vector3 offset = record.shape ? rb->transform().lossyScale() * record.shape->collider.get()->center() : Vector3(0.0f);
    rb->transform().SetWorldPoseFromSimulation(FromBullet(pose.getOrigin()) - rotation * offset, rotation);
    // Children hear about the move; colliders beside the shape on the body's own object do not.
    for (const auto& component : rb->gameObject()->components()) {
      auto* c = component->Is<Collider>() ? static_cast<Collider*>(component.get()) : nullptr;
      ColliderRecord* r = c ? RecordOf(*c) : nullptr;
      if (r && r->object && r->role == Role::Follower) SyncOwnObject(*r);
    }
  }
}

const std::vector<ContactTracker::Touch>& BulletWorld::CollectTouches() {
  std::vector<ContactTracker::Touch>& touches = touches_;
  touches.clear();
  const int count = dispatcher_.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    int best = -1;
    float bestDistance = kTouchDistance;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const float d = m->getContactPoint(k).getDistance();
      if (d <= bestDistance) {
        bestDistance = d;
        best = k;
      }
    }
    if (best < 0) continue;
    ColliderRecord* a = RecordOf(m->getBody0());
    ColliderRecord* b = RecordOf(m->getBody1());
    if (!a || !b) continue;
    const btManifoldPoint& point = m->getContactPoint(best);
    Vector3 normal = FromBullet(point.m_normalWorldOnB);  // from B towards A
    if (a->key > b->key) {
      std::swap(a, b);
      normal = -normal;
    }
    Collider* ca = a->collider.get();
    Collider* cb = b->collider.get();
    touches.push_back({ca, cb, a->key, b->key, FromBullet(point.getPositionWorldOnB()), normal,
                       ca->isTrigger() || cb->isTrigger()});
  }
  std::sort(touches.begin(), touches.end(), [](const auto& x, const auto& y) {
    return std::tie(x.keyA, x.keyB, x.trigger) < std::tie(y.keyA, y.keyB, y.trigger);
  });
  return touches;
}
