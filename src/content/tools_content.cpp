/*
 * Adds the fly camera, its sun and the frame-time overlay to a scene that is already built. The
 * sun is settled first, then the scene camera's view is copied to the new camera, and last both
 * are handed to Flythrough with their current values.
 */
#include "content/tools_content.h"

#include "platform/render/camera.h"
#include "tools/flythrough.h"
#include "tools/fps_display.h"

namespace {
const Vector3 kSunAngles{50.0f, -30.0f, 0.0f};
const Vector3 kFallbackCameraPosition{0.0f, 12.0f, -18.0f};
const Vector3 kFallbackCameraAngles{30.0f, 0.0f, 0.0f};
constexpr int kFlyCameraDepth = 100;  // above every scene camera, so it draws the view

template <class T>
T* FindFirstActive(const Engine& engine) {
  T* found = nullptr;
  engine.ForEachObject([&found](GameObject& o) {
    // The walk goes on after a match, so the check on found keeps the first one; an object without
    // a T leaves it null and the search continues.
    if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
  });
  return found;
}

// An existing light keeps its own angles; a newly made sun gets kSunAngles.
GameObject* SceneSun(Engine& engine) {
  if (Light* light = FindFirstActive<Light>(engine)) return light->gameObject();
  GameObject* sun = engine.CreateGameObject("Sun");
  sun->transform().SetEulerAngles(kSunAngles);
  sun->AddComponent<Light>();
  return sun;
}
}  // namespace

void AddDeveloperTools(Engine& engine) {
  GameObject* sun = SceneSun(engine);
  // Read before the fly camera is created, so the result cannot be the fly camera itself.
  const Camera* sceneCamera = Camera::main();

  GameObject* fly = engine.CreateGameObject("FlyCamera");
  auto* camera = fly->AddComponent<Camera>();
  if (sceneCamera) {
    const Transform& view = sceneCamera->transform();
    fly->transform().SetPositionAndRotation(view.position(), view.rotation());
    camera->fieldOfView = sceneCamera->fieldOfView;
    camera->background = sceneCamera->background;
  } else {
    fly->transform().SetPosition(kFallbackCameraPosition);
    fly->transform().SetEulerAngles(kFallbackCameraAngles);
  }
  camera->depth = kFlyCameraDepth;

  auto* flythrough = fly->AddComponent<Flythrough>();
  flythrough->sun = sun;
  flythrough->mycamera = camera;
  // Taken from the sun as it now stands, so Flythrough holds the scene's real angles, whether the
  // light was found or made.
  const Vector3 sunAngles = sun->transform().eulerAngles();
  flythrough->sunX = sunAngles.x;
  flythrough->sunY = sunAngles.y;
  flythrough->sunZ = sunAngles.z;
  flythrough->defaultFov = camera->fieldOfView;

  engine.CreateGameObject("FPSDisplay")->AddComponent<FPSDisplay>();
}
