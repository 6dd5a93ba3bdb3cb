#include "platform/render/camera.h"

#include "platform/core/engine.h"

Camera* Camera::main() {
  Camera* best = nullptr;
  Engine::current().ForEachObject([&best](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto* c = o.GetComponent<Camera>();
    if (c && c->enabled() && (!best || c->depth > best->depth)) best = c;
  });
  return best;
}
