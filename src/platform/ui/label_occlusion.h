#pragma once
// A name label that is not drawn while its object stands behind tiles or a wall as the camera
// sees it, so names never show through the floors. Tested when the labels are laid out, with
// one ray from the label towards the camera: colliders of objects tagged `passTags` (the
// characters) do not hide it, and neither do see-through surfaces where they are drawn with
// holes because they stand between the camera and its focus (see_through.h).
#include <string>
#include <vector>

#include "platform/core/component.h"

class Camera;

class LabelOcclusion final : public Component {
 public:
  std::vector<std::string> passTags;

  // Whether something solid lies between the label at `label` and `camera`.
  bool Hidden(const Vector3& label, const Camera& camera) const;
};
