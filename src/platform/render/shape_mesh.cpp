#include "platform/render/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
constexpr float kPi = 3.14159265358979f;

class MeshBuilder {
 public:
  // Adds a triangle, turning it round if needed so it winds counter-clockwise about `outward`.
  void Add(ShapeVertex a, ShapeVertex b, ShapeVertex c, const Vector3& outward) {
    const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    for (const ShapeVertex* v : {&a, &b, &c}) mesh_.indices.push_back(IndexOf(*v));
  }
  // Adds a triangle of smooth vertices (each normal points outward).
  void AddSmooth(const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c) {
    Add(a, b, c, a.normal + b.normal + c.normal);
  }
  void AddQuadSmooth(const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c, const ShapeVertex& d) {
    AddSmooth(a, b, c);
    AddSmooth(a, c, d);
  }
  ShapeMesh Take() { return std::move(mesh_); }

 private:
  // Vertices that agree to within rounding (a ring's last corner and its first) are one.
  uint32_t IndexOf(const ShapeVertex& v) {
    const float values[] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                            v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
    std::array<long long, 8> key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = std::llround(static_cast<double>(values[i]) * 1.0e5);
    const auto [at, added] = seen_.try_emplace(key, static_cast<uint32_t>(mesh_.vertices.size()));
    if (added) mesh_.vertices.push_back(v);
    return at->second;
  }

  ShapeMesh mesh_;
  std::map<std::array<long long, 8>, uint32_t> seen_;
};

ShapeVertex V(const Vector3& p, const Vector3& n, const Vector2& uv = Vector2(0.0f)) { return {p, n, uv}; }

// A sphere of radius 0.5 whose upper half is lifted by `stretch` and lower half lowered by it
// (stretch 0.5 makes the 2-high capsule), with `segments` around and `rings` from pole to pole.
ShapeMesh Rounded(float stretch, int segments = 16, int rings = 10) {
  auto point = [=](int ring, int seg) {
    const float theta = kPi * ring / rings;  // 0 at the top
    const float phi = 2.0f * kPi * seg / segments;
    const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    Vector3 p = n * 0.5f;
    p.y += ring <= rings / 2 ? stretch : -stretch;
    return V(p, n, Vector2(static_cast<float>(seg) / segments, 1.0f - static_cast<float>(ring) / rings));
  };
  MeshBuilder t;
  for (int ring = 0; ring < rings; ++ring) {
    for (int seg = 0; seg < segments; ++seg) {
      const ShapeVertex a = point(ring, seg), b = point(ring, seg + 1);
      const ShapeVertex c = point(ring + 1, seg + 1), d = point(ring + 1, seg);
      if (ring == 0) {
        t.AddSmooth(a, c, d);
      } else if (ring == rings - 1) {
        t.AddSmooth(a, b, c);
      } else {
        t.AddQuadSmooth(a, b, c, d);
      }
    }
    if (stretch > 0.0f && ring == rings / 2 - 1) {
      // The straight band between the two halves.
      for (int seg = 0; seg < segments; ++seg) {
        ShapeVertex a = point(rings / 2, seg), b = point(rings / 2, seg + 1);
        ShapeVertex c = b, d = a;
        c.position.y -= 2.0f * stretch;
        d.position.y -= 2.0f * stretch;
        t.AddQuadSmooth(a, b, c, d);
      }
    }
  }
  return t.Take();
}

// A prism or pyramid around the y axis: `sides` corners at `radius`, from `bottom` to `top`;
// a `topRadius` of 0 makes a cone. `flat` gives each side its own normal (hex tiles).
ShapeMesh Prism(int sides, float radius, float topRadius, float bottom, float top,
                float phase, bool flat, bool bottomCap = true) {
  MeshBuilder t;
  auto corner = [&](int i, float r, float y) {
    const float a = phase + 2.0f * kPi * i / sides;
    return Vector3(r * std::cos(a), y, r * std::sin(a));
  };
  const float slope = (radius - topRadius) / (top - bottom);
  for (int i = 0; i < sides; ++i) {
    const Vector3 b0 = corner(i, radius, bottom), b1 = corner(i + 1, radius, bottom);
    const Vector3 t0 = corner(i, topRadius, top), t1 = corner(i + 1, topRadius, top);
    auto sideNormal = [&](int k) {
      const Vector3 c = corner(k, 1.0f, 0.0f);
      return glm::normalize(Vector3(c.x, slope, c.z));
    };
    const Vector3 faceNormal = glm::normalize(sideNormal(i) + sideNormal(i + 1));
    const Vector3 n0 = flat ? faceNormal : sideNormal(i);
    const Vector3 n1 = flat ? faceNormal : sideNormal(i + 1);
    const Vector2 rim(1.0f, 0.0f);
    t.Add(V(b0, n0, rim), V(b1, n1, rim), V(t1, n1, rim), faceNormal);
    if (topRadius > 0.0f) t.Add(V(b0, n0, rim), V(t1, n1, rim), V(t0, n0, rim), faceNormal);
    // Caps: fans from the centre, uv.x = distance to the rim in the fan's measure.
    if (topRadius > 0.0f) {
      t.Add(V(Vector3(0, top, 0), vec3::kUp), V(t0, vec3::kUp, rim), V(t1, vec3::kUp, rim), vec3::kUp);
    }
  }
  // The bottom last, with vertices of its own: the prism less its bottom is a prefix of it.
  for (int i = 0; bottomCap && i < sides; ++i) {
    const Vector3 b0 = corner(i, radius, bottom), b1 = corner(i + 1, radius, bottom);
    const Vector2 rim(1.0f, 0.0f);
    t.Add(V(Vector3(0, bottom, 0), vec3::kDown), V(b0, vec3::kDown, rim), V(b1, vec3::kDown, rim), vec3::kDown);
  }
  return t.Take();
}

// The top of the hex tile (Prism(6, ...) at y kHexHalfHeight) as a flat hexagon of four triangles.
ShapeMesh HexTop() {
  MeshBuilder t;
  auto corner = [](int i) {
    const float a = 2.0f * kPi * i / 6.0f;
    return V(Vector3(std::cos(a), kHexHalfHeight, std::sin(a)), vec3::kUp);
  };
  for (int i = 1; i < 5; ++i) t.Add(corner(0), corner(i), corner(i + 1), vec3::kUp);
  return t.Take();
}

ShapeMesh Box() {
  MeshBuilder t;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n(0.0f);
      n[axis] = sign;
      Vector3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vector3 c = n * 0.5f;
      const ShapeVertex a = V(c - u - v, n, {0, 0}), b = V(c + u - v, n, {1, 0});
      const ShapeVertex d = V(c + u + v, n, {1, 1}), e = V(c - u + v, n, {0, 1});
      t.Add(a, b, d, n);
      t.Add(a, d, e, n);
    }
  }
  return t.Take();
}

// The coin: a disc around the z axis with a rim.
ShapeMesh Coin() {
  constexpr int kSegments = 24;
  MeshBuilder t;
  auto at = [](int i, float z) {
    const float a = 2.0f * kPi * i / kSegments;
    return Vector3(0.5f * std::cos(a), 0.5f * std::sin(a), z);
  };
  for (int i = 0; i < kSegments; ++i) {
    for (float z : {-0.05f, 0.05f}) {
      const Vector3 n(0, 0, z > 0 ? 1.0f : -1.0f);
      const Vector3 p0 = at(i, z), p1 = at(i + 1, z);
      t.Add(V(Vector3(0, 0, z), n, {0.5f, 0.5f}), V(p0, n, Vector2(p0) + 0.5f), V(p1, n, Vector2(p1) + 0.5f), n);
    }
    const Vector3 a = at(i, -0.05f), b = at(i + 1, -0.05f), c = at(i + 1, 0.05f), d = at(i, 0.05f);
    const Vector3 na = glm::normalize(Vector3(a.x, a.y, 0)), nb = glm::normalize(Vector3(b.x, b.y, 0));
    t.AddQuadSmooth(V(a, na), V(b, nb), V(c, nb), V(d, na));
  }
  return t.Take();
}

// A square grid, lifted into a curve by `bulge` (the face), in the plane given by `plane`.
ShapeMesh Grid(int cells, bool horizontal, float bulge) {
  MeshBuilder t;
  auto at = [&](int i, int j) {
    const float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
    const float x = u - 0.5f, y = v - 0.5f;
    const float lift = bulge * (0.5f - (x * x + y * y));
    const Vector3 n = glm::normalize(Vector3(x * 2.0f * bulge, y * 2.0f * bulge, 1.0f));
    if (horizontal) return V(Vector3(x, 0.0f, y), vec3::kUp, {u, v});
    return V(Vector3(x, y, lift), n, {u, v});
  };
  for (int i = 0; i < cells; ++i) {
    for (int j = 0; j < cells; ++j) t.AddQuadSmooth(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  }
  return t.Take();
}
}  // namespace

namespace {
// The sphere about the centre of the vertices' box that holds them all.
glm::vec4 BoundingSphere(const std::vector<ShapeVertex>& vertices) {
  if (vertices.empty()) return glm::vec4(0.0f);
  Vector3 low = vertices[0].position, high = low;
  for (const ShapeVertex& v : vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  const Vector3 centre = (low + high) * 0.5f;
  float radius = 0.0f;
  for (const ShapeVertex& v : vertices) radius = std::max(radius, glm::length(v.position - centre));
  return glm::vec4(centre, radius);
}
}  // namespace

ShapeMesh BuildShape(Shape shape) {
  switch (shape) {
    case Shape::Hex: return Prism(6, 1.0f, 1.0f, -kHexHalfHeight, kHexHalfHeight, 0.0f, true);
    case Shape::Box: return Box();
    case Shape::Sphere: return Rounded(0.0f);
    case Shape::Capsule: return Rounded(0.5f);
    case Shape::Cylinder: return Prism(20, 0.5f, 0.5f, -1.0f, 1.0f, 0.0f, false);
    case Shape::Cone: return Prism(20, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, false);
    case Shape::Coin: return Coin();
    case Shape::FacePatch: return Grid(8, false, 0.25f);
    case Shape::LavaGrid: return Grid(32, true, 0.0f);
    case Shape::HexTop: return HexTop();
    case Shape::CoarseSphere: return Rounded(0.0f, 8, 6);
    case Shape::CoarseCapsule: return Rounded(0.5f, 8, 6);
    case Shape::CoarseFace: return Grid(2, false, 0.25f);
    case Shape::HexNoBottom: return Prism(6, 1.0f, 1.0f, -kHexHalfHeight, kHexHalfHeight, 0.0f, true, false);
    case Shape::Count: break;
  }
  return {};
}

Shape CoarseOf(Shape shape) {
  switch (shape) {
    case Shape::Sphere: return Shape::CoarseSphere;
    case Shape::Capsule: return Shape::CoarseCapsule;
    case Shape::FacePatch: return Shape::CoarseFace;
    default: return shape;
  }
}

Shape CasterOf(Shape shape) {
  switch (shape) {
    case Shape::Hex: return Shape::HexTop;
    case Shape::FacePatch: return Shape::Count;
    default: return CoarseOf(shape);
  }
}

Shape IndexedAs(Shape shape) { return shape == Shape::HexNoBottom ? Shape::Hex : shape; }

std::vector<ShapeVertex> ShapeMesh::Corners() const {
  std::vector<ShapeVertex> corners;
  corners.reserve(indices.size());
  for (const uint32_t i : indices) corners.push_back(vertices[i]);
  return corners;
}

ShapeLibrary ShapeLibrary::Build() {
  ShapeLibrary lib;
  for (int s = 0; s < kShapeCount; ++s) {
    const ShapeMesh mesh = BuildShape(static_cast<Shape>(s));
    const std::vector<ShapeVertex> corners = mesh.Corners();
    lib.firstCorner[s] = static_cast<uint32_t>(lib.corners.size());
    lib.cornerCount[s] = static_cast<uint32_t>(corners.size());
    lib.firstVertex[s] = static_cast<uint32_t>(lib.vertices.size());
    lib.vertexCount[s] = static_cast<uint32_t>(mesh.vertices.size());
    lib.firstIndex[s] = static_cast<uint32_t>(lib.indices.size());
    lib.bounds[s] = BoundingSphere(mesh.vertices);
    lib.corners.insert(lib.corners.end(), corners.begin(), corners.end());
    lib.vertices.insert(lib.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    lib.indices.insert(lib.indices.end(), mesh.indices.begin(), mesh.indices.end());
  }
  return lib;
}
