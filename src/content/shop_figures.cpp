/*
 * Works from screen to world: a UI spot is resolved to a pixel rectangle, a ray is cast through
 * it, and the figure's slot is placed and scaled along that ray. The shop camera's active state
 * decides first whether any layout is done. A figure whose slot or spot is gone is skipped.
 */
#include "content/shop_figures.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera_view.h"
#include "platform/render/screen_clip.h"

void ShopFigures::Update() {
  Camera* cam = camera.get();
  const Vector2 screen = Input::screenSize();
  if (!cam || screen.x <= 0.0f || screen.y <= 0.0f) return;
  turned_ = std::fmod(turned_ + turnSpeed * Time::unscaledDeltaTime(), 360.0f);
  // The spots are laid out only while the shop camera and the spot are on: with the shop
  // closed (every frame of a match) the figures are just kept hidden, and no view is needed.
  const bool shopOpen = cam->gameObject()->activeInHierarchy();
  if (!shopOpen) {
    for (const Figure& f : figures) {
      GameObject* slot = f.slot.get();
      if (slot && f.spot && slot->activeSelf()) slot->SetActive(false);
    }
    return;
  }
  const CameraView view = CameraView::Of(*cam, screen);
  const Vector3 forward = view.forward();
  // World units one pixel covers at depth 1: a 60 degree view on a screen 1000 pixels high gives
  // about 0.00115.
  const float unitsPerPixelAtOne = 2.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f) / screen.y;
  for (const Figure& f : figures) {
    GameObject* slot = f.slot.get();
    const UIRect* spot = f.spot.get();
    if (!slot || !spot) continue;
    const bool laidOut = spot->gameObject()->activeInHierarchy();
    const ScreenRect rect = laidOut ? spot->Resolve(screen) : ScreenRect{};
    const UIRect* clip = f.clip.get();
    const ScreenRect viewport = clip && laidOut ? clip->Resolve(screen) : ScreenRect{};
    const bool shown = laidOut && (!clip || viewport.Overlaps(rect));
    if (slot->activeSelf() != shown) slot->SetActive(shown);
    if (!shown) continue;
    if (clip) {
      auto* cut = slot->GetComponent<ScreenClip>();
      if (!cut) cut = slot->AddComponent<ScreenClip>();
      cut->rect = {viewport.x, viewport.y, viewport.width, viewport.height};
    }
    // Half the unfilled height stays below the figure: a 200 pixel spot at fill 0.8 is entered 20
    // pixels above its bottom.
    const ViewRay ray = view.ScreenPointToRay({rect.x + rect.width * 0.5f, rect.y + rect.height * (1.0f - f.fill) * 0.5f});
    const float along = glm::dot(ray.direction, forward);
    if (along <= 0.0f) continue;
    // Dividing by along measures depth on the view axis, not on the slanted ray: with along 0.5
    // and depth 5 the factor is 10, which is 5 units forward.
    slot->transform().SetPosition(ray.origin + ray.direction * (f.depth / along));
    const float scale = rect.height * f.fill * unitsPerPixelAtOne * f.depth / figureHeight;
    slot->transform().SetLocalScale(Vector3(scale));
    slot->transform().SetEulerAngles({0.0f, facing + (f.turns ? turned_ : f.yaw), 0.0f});
  }
}
