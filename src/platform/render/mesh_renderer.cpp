#include "platform/render/mesh_renderer.h"

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), seeThrough(other.seeThrough), mesh_(other.mesh_), animal_(other.animal_), shared_(other.shared_) {
  // A copied renderer starts with the original's look but an instance of its own.
  if (other.instance_) shared_ = std::make_shared<Material>(*other.instance_);
}

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  shared_ = std::move(material);
  instance_.reset();
}

Material& MeshRenderer::material() {
  if (!instance_) instance_ = shared_ ? MakeOwnMaterial(*shared_) : MakeOwnMaterial(Material());
  return *instance_;
}
