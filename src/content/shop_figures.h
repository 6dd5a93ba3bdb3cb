#pragma once
// Stands the shop's 3-D figures in the world where their UI spots are on the screen: every
// frame each figure moves onto the ray through the bottom centre of its spot at a set depth in
// front of the shop camera, sized to the spot. A figure whose spot is hidden, or scrolled out
// of its scroll view, is hidden with it; one half scrolled out is drawn cut at the view's edge.
// The large preview figure turns slowly.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

class ShopFigures final : public Behaviour {
 public:
  struct Figure {
    Handle<GameObject> slot;  // the object carrying the figure (its model holder is a child)
    Handle<UIRect> spot;      // where on the screen it stands
    Handle<UIRect> clip;      // the scroll view it must lie inside, or none
    float depth = 5.0f;       // distance in front of the camera, units
    float fill = 0.8f;        // fraction of the spot's height the figure takes
    bool turns = false;
    float yaw = -12.0f;       // turned this far from facing the camera, degrees (when not turning)
  };

  void Update() override;

  Handle<Camera> camera;
  std::vector<Figure> figures;
  float turnSpeed = 30.0f;     // degrees per second, the turning figure
  float figureHeight = 1.6f;   // a model's height at scale 1, units
  float facing = 90.0f;        // yaw that turns a figure to look at the camera, degrees

 private:
  float turned_ = 0.0f;
};
