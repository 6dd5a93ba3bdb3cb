#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

// A perspective camera looking along its object's forward axis.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // On a screen narrower than this aspect (width over height) the vertical view widens, so the
  // view across stays what a screen of this aspect shows (a floor still fits across a phone
  // held upright). 0: the vertical view is kept on every screen.
  float keepWidthAspect = 0.0f;
  // The vertical field of view on a screen of `aspect`, degrees.
  float FieldOfViewAt(float aspect) const;
  float nearClip = 0.1f;
  float farClip = 500.0f;
  Color background{0.45f, 0.70f, 0.95f, 1.0f};  // the sky's colour, which also tints the ambient light
  // Set: the view behind everything is this one colour instead of the sky (cleared to it, no sky
  // shaded), and `background` still tints the light.
  std::optional<Color> flatBackground;
  int depth = 0;  // the highest active camera draws the view
  // The object this camera keeps in sight: see-through surfaces between the two are drawn with
  // holes (see_through.h), and the renderer counts the pixels of it that show.
  Handle<GameObject> focus;

  static Camera* main();  // the active camera with the highest depth, or nullptr
};

// A directional light shining along its object's forward axis.
class Light final : public Component {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
};
