#pragma once
// The narrow phase between the characters' upright shapes (a capsule, a box) and hex tiles,
// in place of Bullet's general convex test (GJK, with EPA for deep contacts). Backend-private.
//
// Both shapes stand upright in the tile's axes, so the closest points split into a question
// across (x, z) between two convex polygons (a point for the capsule's axis, four corners for a
// box) and one along y between two intervals; a deep contact is pushed out along the face that
// needs the least, as EPA finds. A shape that is not upright in the tile's axes is left to
// Bullet's general test, as is any other pair of shapes.
#include <btBulletCollisionCommon.h>

class TileContacts {
 public:
  // Capsules and boxes against hex prisms, in both orders, go to the tile contact from now on.
  // This object must outlive the dispatcher's use of it.
  void Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

 private:
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* general = nullptr;  // Bullet's own, for a hull that is not a tile
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };
  CreateFunc funcs_[4];
};
