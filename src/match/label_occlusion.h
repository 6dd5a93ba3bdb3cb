#pragma once
// Hides a name label while its character stands behind tiles or a wall as the match camera sees
// it, so names never show through the floors. One ray from the label towards the camera a
// frame; other characters do not hide it, and neither do tiles drawn with holes because they
// stand between the camera and the player (see_through.h).
#include "platform/core/component.h"
#include "platform/render/camera.h"

class LabelOcclusion final : public Behaviour {
 public:
  void Update() override;

  // Whether something solid lies between `label` and `camera`.
  static bool Hidden(const Vector3& label, const Camera& camera);
};
