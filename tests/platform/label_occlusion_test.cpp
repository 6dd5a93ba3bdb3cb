// A name label is hidden by solid scenery between it and the camera, not by a character, and
// not by a see-through surface where it is drawn with holes round the camera's focus.
#include "platform/ui/label_occlusion.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace {
const Vector3 kLabel{0.0f, 1.0f, 0.0f};
const Vector3 kEye{0.0f, 5.0f, -8.0f};

TEST(LabelOcclusionTest, OnlySolidSceneryBetweenLabelAndCameraHidesTheLabel) {
  const struct {
    const char* what;
    const char* tag;  // of the box half way to the camera; nullptr: nothing there
    bool focusOnLabel;
    bool hidden;
  } cases[] = {
      {"nothing in the way", nullptr, false, false},
      {"a wall in the way", "Wall", false, true},
      {"a bot in the way", "Bot", false, false},
      {"a wall in the see-through space round the focus", "Wall", true, false},
  };
  for (const auto& c : cases) {
    Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
    GameObject* eye = engine.CreateGameObject("Eye");
    eye->transform().SetPosition(kEye);
    eye->transform().LookAt(kLabel, vec3::kUp);
    auto* camera = eye->AddComponent<Camera>();
    GameObject* focus = engine.CreateGameObject("Focus");
    focus->transform().SetPosition(kLabel - vec3::kUp);
    if (c.focusOnLabel) camera->focus = focus;
    if (c.tag) {
      GameObject* box = engine.CreateGameObject("Box");
      box->SetTag(c.tag);
      box->transform().SetPosition((kLabel + kEye) * 0.5f);
      box->AddComponent<BoxCollider>()->SetSize({3.0f, 0.3f, 3.0f});
    }
    GameObject* label = engine.CreateGameObject("Label");
    auto* occlusion = label->AddComponent<LabelOcclusion>();
    occlusion->passTags = {"Player", "Bot"};
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(occlusion->Hidden(kLabel, *camera), c.hidden) << c.what;
  }
}
}  // namespace
