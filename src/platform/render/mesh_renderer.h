#pragma once
// Draws a mesh with a material. `material()` gives this renderer its own instance (copied from
// the shared one on first use), so changing it changes only this object, as tiles need.
#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

// The meshes the renderer can build procedurally.
enum class MeshKind {
  HexTile, Box, Sphere, Capsule, Cylinder, Coin, LavaPlane, Cone,
  // Animal parts: the renderer shapes and animates them from the animal and the part.
  AnimalBody, AnimalFace,
};

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshKind mesh, MaterialRef material) : mesh_(mesh), shared_(std::move(material)) {}
  MeshRenderer(const MeshRenderer& other);

  MeshKind mesh() const { return mesh_; }
  // The animal (0 bunny, 1 cat, 2 bear) an animal part belongs to.
  int animal() const { return animal_; }
  void SetAnimal(int animal) { animal_ = animal; }

  const MaterialRef& sharedMaterial() const { return instance_ ? instance_ : shared_; }
  void SetSharedMaterial(MaterialRef material);
  // This renderer's own material instance.
  Material& material();
  void SetMaterial(MaterialRef material) { SetSharedMaterial(std::move(material)); }

  // Drawn with holes where it stands between the camera and its focus (tiles and walls).
  bool seeThrough = false;

 private:
  MeshKind mesh_ = MeshKind::Box;
  int animal_ = 0;
  MaterialRef shared_;
  MaterialRef instance_;
};

// The skinned variant the characters' body and face meshes use; drawn the same way.
class SkinnedMeshRenderer final : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};
