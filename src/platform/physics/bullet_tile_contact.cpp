#include "platform/physics/bullet_tile_contact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/contact_probe.h"

namespace {
// A shape's y axis may lean this much (sine of the angle) in the tile's axes and still count as
// upright: a character turned about y stands exactly upright, anything else goes to GJK.
constexpr float kUpright = 1e-6f;
// Closest points nearer than this count as touching cores: the contact is then a deep one.
constexpr float kTouching = 1e-6f;
constexpr int kMaxCorners = 4;
constexpr int kMaxOverlap = kMaxCorners + HexPrism::kSides;

// A shape's core in the tile's axes: a convex polygon across (x, z) (one point for a capsule's
// axis, a box's four corners counter-clockwise) swept from `low` to `high` in y, grown all round
// by `rounding` (the capsule's radius, the box's margin).
struct Upright {
  Vector2 corners[kMaxCorners];
  Vector2 normals[kMaxCorners];  // the box's sides, outwards
  int count = 0;
  float low = 0.0f;
  float high = 0.0f;
  float rounding = 0.0f;
};

// The contact in the tile's axes: `normal` from the tile towards the shape, the points on the
// surfaces of both, `distance` between the surfaces (negative when they overlap).
struct Contact {
  float distance;
  Vector3 normal;
  Vector3 onTile;
  Vector3 onShape;
};

Vector3 Lift(const Vector2& p, float y) { return {p.x, y, p.y}; }
Vector2 Flat(const btVector3& v) { return {v.x(), v.z()}; }

bool MakeUpright(const btCollisionShape& shape, const btTransform& tile, const btTransform& pose, Upright& out) {
  const btMatrix3x3 axes = tile.getBasis().transposeTimes(pose.getBasis());  // the shape's axes in the tile's
  const btVector3 up = axes.getColumn(1);
  if (std::abs(up.x()) > kUpright || std::abs(up.z()) > kUpright) return false;
  const btVector3 at = tile.invXform(pose.getOrigin());
  const Vector2 centre = Flat(at);
  float half = 0.0f;
  if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (capsule.getUpAxis() != 1) return false;
    out.count = 1;
    out.corners[0] = centre;
    half = capsule.getHalfHeight();
    out.rounding = capsule.getMargin();
  } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto& box = static_cast<const btBoxShape&>(shape);
    const btVector3 h = box.getHalfExtentsWithoutMargin();
    const Vector2 x = Flat(axes.getColumn(0));
    Vector2 z = Flat(axes.getColumn(2));
    if (x.x * z.y - x.y * z.x < 0.0f) z = -z;  // z a quarter turn counter-clockwise from x
    const Vector2 ax = x * h.x();
    const Vector2 az = z * h.z();
    // Counter-clockwise; side k runs from corner k to the next and faces normals[k].
    out.count = 4;
    out.corners[0] = centre + ax - az;
    out.corners[1] = centre + ax + az;
    out.corners[2] = centre - ax + az;
    out.corners[3] = centre - ax - az;
    out.normals[0] = x;
    out.normals[1] = z;
    out.normals[2] = -x;
    out.normals[3] = -z;
    half = h.y();
    out.rounding = box.getMargin();
  } else {
    return false;
  }
  out.low = at.y() - half;
  out.high = at.y() + half;
  return true;
}

// Where the shape's polygon and the hexagon overlap across (x, z): the polygon clipped by each
// side of the hexagon in turn. Returns the overlap's corner count, 0 when they are apart.
int Overlap(const Upright& a, const HexPrism& hex, Vector2* out) {
  if (a.count == 1) {
    for (int i = 0; i < HexPrism::kSides; ++i) {
      if (glm::dot(hex.normals[i], a.corners[0]) > hex.offsets[i]) return 0;
    }
    out[0] = a.corners[0];
    return 1;
  }
  Vector2 buffers[2][kMaxOverlap];
  Vector2* in = buffers[0];
  int n = a.count;
  std::copy(a.corners, a.corners + n, in);
  for (int i = 0; i < HexPrism::kSides && n > 0; ++i) {
    Vector2* clipped = (in == buffers[0]) ? buffers[1] : buffers[0];
    int m = 0;
    for (int k = 0; k < n; ++k) {
      const Vector2& prev = in[(k + n - 1) % n];
      const Vector2& cur = in[k];
      const float dp = glm::dot(hex.normals[i], prev) - hex.offsets[i];
      const float dc = glm::dot(hex.normals[i], cur) - hex.offsets[i];
      // A convex polygon gains at most one corner per side; rounding near a side may say more,
      // and those are let go.
      if ((dp > 0.0f) != (dc > 0.0f) && m < kMaxOverlap) clipped[m++] = prev + (cur - prev) * (dp / (dp - dc));
      if (dc <= 0.0f && m < kMaxOverlap) clipped[m++] = cur;
    }
    in = clipped;
    n = m;
  }
  std::copy(in, in + n, out);
  return n;
}

Vector2 Centroid(const Vector2* points, int n) {
  Vector2 sum(0.0f);
  for (int i = 0; i < n; ++i) sum += points[i];
  return sum / static_cast<float>(n);
}

Vector2 ClosestOnSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
  const Vector2 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

// The closest points of the shape's polygon and the hexagon, which do not overlap.
void Closest(const Upright& a, const HexPrism& hex, Vector2& onShape, Vector2& onTile) {
  float best = std::numeric_limits<float>::infinity();
  auto offer = [&best, &onShape, &onTile](const Vector2& s, const Vector2& t) {
    const Vector2 d = s - t;
    const float d2 = glm::dot(d, d);
    if (d2 < best) {
      best = d2;
      onShape = s;
      onTile = t;
    }
  };
  for (int k = 0; k < a.count; ++k) {
    for (int i = 0; i < HexPrism::kSides; ++i) {
      offer(a.corners[k], ClosestOnSegment(a.corners[k], hex.corners[i], hex.corners[(i + 1) % HexPrism::kSides]));
    }
  }
  if (a.count < 2) return;
  for (const Vector2& corner : hex.corners) {
    for (int k = 0; k < a.count; ++k) {
      offer(ClosestOnSegment(corner, a.corners[k], a.corners[(k + 1) % a.count]), corner);
    }
  }
}

// Cores that overlap: the shape leaves along the axis that needs the least travel (the faces of
// both and the prism's top and bottom; both polygons are symmetric, so each side's normal stands
// for its opposite too).
Contact Deep(const Upright& a, const HexPrism& hex, const Vector2* overlap, int overlapCount, float midY) {
  const Vector2 middle = Centroid(overlap, overlapCount);
  // Up and down first: a shape standing in a tile leaves through its top.
  float depth = hex.halfHeight - a.low;
  Vector3 axis(0.0f, 1.0f, 0.0f);
  Vector3 deepest = Lift(middle, a.low);  // the shape's core point furthest along -axis
  bool tileFace = true;
  if (a.high + hex.halfHeight < depth) {
    depth = a.high + hex.halfHeight;
    axis = Vector3(0.0f, -1.0f, 0.0f);
    deepest = Lift(middle, a.high);
  }
  for (int i = 0; i < HexPrism::kSides; ++i) {
    int lowest = 0;
    float low = glm::dot(hex.normals[i], a.corners[0]);
    for (int k = 1; k < a.count; ++k) {
      const float d = glm::dot(hex.normals[i], a.corners[k]);
      if (d < low) {
        low = d;
        lowest = k;
      }
    }
    if (hex.offsets[i] - low < depth) {
      depth = hex.offsets[i] - low;
      axis = Lift(hex.normals[i], 0.0f);
      deepest = Lift(a.corners[lowest], midY);
    }
  }
  for (int k = 0; k < a.count && a.count > 1; ++k) {
    // Leaving along -normal: the tile's corner furthest that way against the shape's side.
    const Vector2 n = -a.normals[k];
    int highest = 0;
    float high = glm::dot(n, hex.corners[0]);
    for (int i = 1; i < HexPrism::kSides; ++i) {
      const float d = glm::dot(n, hex.corners[i]);
      if (d > high) {
        high = d;
        highest = i;
      }
    }
    const float d = high - glm::dot(n, a.corners[k]);
    if (d < depth) {
      depth = d;
      axis = Lift(n, 0.0f);
      deepest = Lift(hex.corners[highest], midY);  // here: the tile's core point furthest along axis
      tileFace = false;
    }
  }
  Contact c;
  c.distance = -(depth + a.rounding + hex.margin);
  c.normal = axis;
  if (tileFace) {
    c.onShape = deepest - axis * a.rounding;
    c.onTile = deepest + axis * (depth + hex.margin);
  } else {
    c.onTile = deepest + axis * hex.margin;
    c.onShape = c.onTile + axis * c.distance;
  }
  return c;
}

Contact Solve(const Upright& a, const HexPrism& hex) {
  const float above = a.low - hex.halfHeight;
  const float below = -hex.halfHeight - a.high;
  const float midY = 0.5f * (std::max(a.low, -hex.halfHeight) + std::min(a.high, hex.halfHeight));
  Vector2 overlap[kMaxOverlap];
  const int overlapCount = Overlap(a, hex, overlap);
  if (overlapCount == 0 || above > 0.0f || below > 0.0f) {
    Vector2 shape2;
    Vector2 tile2;
    if (overlapCount == 0) {
      Closest(a, hex, shape2, tile2);
    } else {
      shape2 = tile2 = Centroid(overlap, overlapCount);
    }
    const float shapeY = above > 0.0f ? a.low : below > 0.0f ? a.high : midY;
    const float tileY = above > 0.0f ? hex.halfHeight : below > 0.0f ? -hex.halfHeight : midY;
    const Vector3 shapePoint = Lift(shape2, shapeY);
    const Vector3 tilePoint = Lift(tile2, tileY);
    const Vector3 gap = shapePoint - tilePoint;
    const float length = std::sqrt(glm::dot(gap, gap));
    if (length > kTouching) {
      Contact c;
      c.normal = gap / length;
      c.distance = length - a.rounding - hex.margin;
      c.onTile = tilePoint + c.normal * hex.margin;
      c.onShape = shapePoint - c.normal * a.rounding;
      return c;
    }
    if (overlapCount == 0) {  // touching across (x, z) only: a deep contact with nothing to spare
      overlap[0] = shape2;
      return Deep(a, hex, overlap, 1, midY);
    }
  }
  return Deep(a, hex, overlap, overlapCount, midY);
}

// Bullet's general convex test, as its convex algorithm runs it, for a pose the tile contact
// does not take.
void General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
             const btDispatcherInfo& info, btPersistentManifold& manifold, btManifoldResult& result) {
  const auto* a = static_cast<const btConvexShape*>(body0->getCollisionShape());
  const auto* b = static_cast<const btConvexShape*>(body1->getCollisionShape());
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(a, b, &simplex, &depth);
  gjk.setMinkowskiA(a);
  gjk.setMinkowskiB(b);
  btGjkPairDetector::ClosestPointInput input;
  const btScalar reach = a->getMargin() + b->getMargin() + manifold.getContactBreakingThreshold() +
                         result.m_closestPointDistanceThreshold;
  input.m_maximumDistanceSquared = reach * reach;
  input.m_transformA = body0->getWorldTransform();
  input.m_transformB = body1->getWorldTransform();
  gjk.getClosestPoints(input, result, info.m_debugDraw);
}

bool IsTile(const btCollisionShape* shape) {
  return shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE && shape->getUserIndex() == HexPrismShape::kHexPrismTag;
}

class TileContactAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  TileContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1)
      : btActivatingCollisionAlgorithm(ci, body0, body1) {}

  ~TileContactAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    result->setPersistentManifold(manifold_);
    const bool tileFirst = IsTile(body0->getCollisionShape());
    const btCollisionObjectWrapper* tile = tileFirst ? body0 : body1;
    const btCollisionObjectWrapper* other = tileFirst ? body1 : body0;
    const btTransform& pose = tile->getWorldTransform();
    Upright shape;
    if (IsTile(tile->getCollisionShape()) && MakeUpright(*other->getCollisionShape(), pose, other->getWorldTransform(), shape)) {
      const Contact c = Solve(shape, static_cast<const HexPrismShape*>(tile->getCollisionShape())->prism());
      // Bullet's normal points from the second object towards the first; its point is on the second.
      const btVector3 normal = pose.getBasis() * ToBullet(c.normal);
      if (tileFirst) {
        result->addContactPoint(-normal, pose * ToBullet(c.onShape), c.distance);
      } else {
        result->addContactPoint(normal, pose * ToBullet(c.onTile), c.distance);
      }
    } else {
      General(body0, body1, info, *manifold_, *result);
    }
    result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // the world runs no continuous collision
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};
}  // namespace

btCollisionAlgorithm* TileContacts::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                         const btCollisionObjectWrapper* body0,
                                                                         const btCollisionObjectWrapper* body1) {
  if (!IsTile(body0->getCollisionShape()) && !IsTile(body1->getCollisionShape())) {
    return general->CreateCollisionAlgorithm(ci, body0, body1);
  }
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TileContactAlgorithm));
  return new (memory) TileContactAlgorithm(ci, body0, body1);
}

void TileContacts::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  constexpr int kHull = CONVEX_HULL_SHAPE_PROXYTYPE;
  const int pairs[4][2] = {{CAPSULE_SHAPE_PROXYTYPE, kHull}, {kHull, CAPSULE_SHAPE_PROXYTYPE},
                           {BOX_SHAPE_PROXYTYPE, kHull}, {kHull, BOX_SHAPE_PROXYTYPE}};
  for (int i = 0; i < 4; ++i) {
    funcs_[i].general = config.getCollisionAlgorithmCreateFunc(pairs[i][0], pairs[i][1]);
    dispatcher.registerCollisionCreateFunc(pairs[i][0], pairs[i][1], &funcs_[i]);
  }
}

// ---------------------------------------------------------------- probe

ProbedContact ProbeContact(const ProbeShape& first, const ProbeShape& second, const BulletOptions& options) {
  ShapeCache shapes;
  btCollisionObject objects[2];
  const ProbeShape* probes[2] = {&first, &second};
  for (int i = 0; i < 2; ++i) {
    const ProbeShape& p = *probes[i];
    objects[i].setCollisionShape(shapes.Get(ShapeSize{p.kind, p.extents}));
    objects[i].setWorldTransform(btTransform(ToBullet(p.rotation), ToBullet(p.position)));
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  TileContacts tiles;
  if (options.tileContacts) tiles.Register(dispatcher, config);
  const btCollisionObjectWrapper w0(nullptr, objects[0].getCollisionShape(), &objects[0], objects[0].getWorldTransform(), -1, -1);
  const btCollisionObjectWrapper w1(nullptr, objects[1].getCollisionShape(), &objects[1], objects[1].getWorldTransform(), -1, -1);
  btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
  ProbedContact out;
  if (!algorithm) return out;
  btManifoldResult result(&w0, &w1);
  algorithm->processCollision(&w0, &w1, btDispatcherInfo(), &result);
  btManifoldArray manifolds;
  algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() > 0 && manifolds[0]->getNumContacts() > 0) {
    const btManifoldPoint& point = manifolds[0]->getContactPoint(0);
    out.found = true;
    out.distance = point.getDistance();
    out.point = FromBullet(point.getPositionWorldOnB());
    out.normal = FromBullet(point.m_normalWorldOnB);
  }
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return out;
}
