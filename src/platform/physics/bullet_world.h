#pragma once
// The physics world on Bullet. Backend-private: only the backend's .cpp files include this.
//
// Every collider in the world has a record with a key, its order of entering the world, which
// orders contact events. A collider takes one of three roles:
//   Shape     the first collider on a Rigidbody's object: the body's own shape;
//   Follower  any other collider that moves with a body (on its object or a child object):
//             a kinematic object that follows its transform;
//   Static    a collider with no body above it: a static object that follows its transform
//             when that is written (a sinking tile).
// Static objects never pair with each other and stay asleep, so thousands of tiles cost the
// step next to nothing.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/bullet_backend.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/bullet_tile_contact.h"
#include "platform/physics/contact_tracker.h"
#include "platform/core/physics_world.h"
#include "platform/physics/rigidbody.h"

// Bullet's discrete world with its per-step passes over every collision object (box updates,
// kinematic state, island tags) narrowed to the bodies. Static objects are left alone: their
// boxes are updated when they move, and they are never part of an island.
class BodiesOnlyWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  // This world has no constraints and no continuous collision, so islands come from contact
  // pairs alone.
  void calculateSimulationIslands() override;
};

class HexLattice;

class BulletWorld final : public PhysicsWorld {
 public:
  explicit BulletWorld(const BulletOptions& options = {});
  ~BulletWorld() override;

  void Step(float dt) override;
  uint64_t StateHash() const override;
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, bool hitTriggers,
               RaycastHit* hit) override;

  void AddCollider(Collider& collider) override;
  void RemoveCollider(Collider& collider) override;
  void MoveCollider(Collider& collider) override;
  void ReshapeCollider(Collider& collider) override;

  void AddBody(Rigidbody& body) override;
  void RemoveBody(Rigidbody& body) override;
  void MoveBody(Rigidbody& body) override;
  void ConfigureBody(Rigidbody& body) override;
  Vector3 Velocity(const Rigidbody& body) const override;
  void SetVelocity(Rigidbody& body, const Vector3& velocity) override;
  Vector3 AngularVelocity(const Rigidbody& body) const override;
  void SetAngularVelocity(Rigidbody& body, const Vector3& velocity) override;
  void AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) override;

 private:
  enum class Role { Static, Shape, Follower };
  struct BodyRecord;
  struct TileLattice;
  struct ColliderRecord {
    Handle<Collider> collider;
    uint64_t key = 0;
    size_t index = 0;  // position in colliders_
    Role role = Role::Static;
    BodyRecord* body = nullptr;                 // Shape and Follower: the body it moves with
    std::unique_ptr<btCollisionObject> own;     // Static and Follower: its own object
    btCollisionObject* object = nullptr;        // in the world: `own` or the body; null if unseated
    ShapeSize size;
    Vector3 scale{1.0f};                        // the object's scale the shape was built for
    bool trigger = false;                       // as seated
    bool boxFiled = false;  // the broadphase holds its box with the contact threshold around it
    bool movesFiled = false;  // a static collider filed with room for its next moves
    uint64_t movedBefore = 0;  // a static collider: the step it last moved before
    // Where straight-down rays find it: a lattice cell (chained with the cell's other tiles),
    // or the list of colliders searched one by one.
    TileLattice* lattice = nullptr;
    int cellQ = 0;
    int cellR = 0;
    ColliderRecord* nextInCell = nullptr;
    Vector2 filedAt{0.0f};  // the centre (x, z) it was filed at
    HexSlants slants;       // its slanted sides, for rays straight down
    size_t searchIndex = 0;  // position in searched_[trigger]
  };
  struct BodyRecord {
    Handle<Rigidbody> rigidbody;
    uint64_t key = 0;
    std::unique_ptr<btRigidBody> body;
    ColliderRecord* shape = nullptr;
    bool kinematic = false;  // as last configured
    bool awake = true;       // was awake after the last step
  };

  static ColliderRecord* RecordOf(const Collider& collider);
  static BodyRecord* RecordOf(const Rigidbody& body);
  static ColliderRecord* RecordOf(const btCollisionObject* object);
  static uint64_t KeyOf(const Collider& collider);
  BodyRecord* BodyAbove(GameObject* object) const;

  // Puts a collider into the world in the role its place gives it, or takes it out.
  void Seat(ColliderRecord& record);
  void Unseat(ColliderRecord& record);
  void Reseat(ColliderRecord& record);
  void ReseatAttached(GameObject& object, const BodyRecord* leaving);
  // Removes the body from the world, applies the Rigidbody's settings, adds it again.
  void RebuildBody(BodyRecord& record);
  btTransform BodyPose(const BodyRecord& record) const;
  void SyncOwnObject(ColliderRecord& record);
  bool TurnsInPlace(ColliderRecord& record);
  void WakePartners(const ColliderRecord& record);
  void BalanceRestingTree();
  void WriteBack();
  // This step's touches, in touches_ (kept between steps for its room).
  const std::vector<ContactTracker::Touch>& CollectTouches();

  // Straight-down rays (bullet_lattice.cpp): each seated collider is filed either in its
  // floor's lattice or in the list searched one by one.
  struct RayQuery;
  void FileForRays(ColliderRecord& record);
  void UnfileForRays(ColliderRecord& record);
  // After a filed tile moved: it stays in its cell while its centre keeps x and z.
  void RefileForRays(ColliderRecord& record);
  bool FileInLattice(ColliderRecord& record);
  void RaycastDown(RayQuery& query) const;
  // Whether some lattice's tiles reach a height in [low, high] (with room for rounding).
  bool LatticeBetween(float low, float high) const;
  // Offers the colliders searched one by one whose broadphase box meets the box [min, max].
  void OfferSearched(RayQuery& query, const btVector3& min, const btVector3& max) const;

  // Bullet's dispatcher, except that a static collider moved since the last step also meets
  // sleeping bodies (and wakes them), as a moving kinematic object would: Bullet skips pairs of
  // two objects at rest, and a static one always counts as resting.
  struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    uint64_t step = 1;  // the step under way, or the next one
  };

  TileContacts tileContacts_;  // before the dispatcher, which uses it
  btDefaultCollisionConfiguration config_;
  Dispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  BodiesOnlyWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  } filter_;
  ShapeCache shapes_;
  ContactTracker tracker_;
  std::vector<ContactTracker::Touch> touches_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;  // in entering order
  uint64_t nextKey_ = 1;
  int balancedLeaves_ = 0;  // leaves in the broadphase's resting tree at its last rebuild
  btAlignedObjectArray<const btDbvtNode*> rayStack_;  // reused by every ray cast
  BulletOptions options_;
  std::vector<std::unique_ptr<TileLattice>> lattices_;
  std::vector<ColliderRecord*> searched_[2];  // not in a lattice: solid [0] and trigger [1]
};
