// Placeholder world until the Bullet backend lands: steps nothing.
#include "platform/physics/physics_world.h"

namespace {
class NullWorld final : public PhysicsWorld {
 public:
  void Step(float) override {}
  uint64_t StateHash() const override { return 0; }
};
}  // namespace

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(Engine&) { return std::make_unique<NullWorld>(); }
