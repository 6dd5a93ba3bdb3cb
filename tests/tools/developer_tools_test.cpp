// The developer tools as the scene builder adds them behind --dev-tools.
#include <gtest/gtest.h>

#include "content/tools_content.h"
#include "platform/core/engine.h"
#include "platform/input/cursor.h"
#include "platform/physics/bullet_backend.h"
#include "platform/render/camera.h"
#include "platform/ui/gui.h"
#include "tools/flythrough.h"

namespace {

// Builds a scene whose camera has a known pose and field of view, once with a light and once
// without, then checks the tools after one frame. The fly camera must become the main one at the
// same position and with the same field of view. With a light in the scene, that very object must
// become its sun; without one, it must still have a sun that carries a Light.
TEST(DeveloperToolsTest, FlyCameraTakesOverTheViewAndTurnsTheScenesSun) {
  for (bool sceneHasLight : {true, false}) {
    SCOPED_TRACE(sceneHasLight);
    // The label count at the end of a pass must cover that pass only, so earlier labels are taken
    // out first.
    GUI::TakeLabels();
    Engine engine{EngineOptions{.seed = 1, .physics = CreateBulletWorld}};
    GameObject* view = engine.CreateGameObject("Main Camera");
    view->transform().SetPosition({1.0f, 8.0f, -6.0f});
    view->transform().SetEulerAngles({35.0f, 10.0f, 0.0f});
    view->AddComponent<Camera>()->fieldOfView = 50.0f;
    GameObject* light = nullptr;
    if (sceneHasLight) {
      light = engine.CreateGameObject("Directional Light");
      light->transform().SetEulerAngles({40.0f, 20.0f, 0.0f});
      light->AddComponent<Light>();
    }

    AddDeveloperTools(engine);
    engine.Frame(1.0f / 60.0f);

    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    auto* fly = main->GetComponent<Flythrough>();
    ASSERT_NE(fly, nullptr);
    EXPECT_NEAR(glm::length(main->transform().position() - view->transform().position()), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(main->fieldOfView, 50.0f);
    ASSERT_TRUE(fly->sun);
    EXPECT_NE(fly->sun->GetComponent<Light>(), nullptr);
    if (light) {
      EXPECT_EQ(fly->sun.get(), light);
    }
    // In the pass with a light these are about 40 and 20, the angles it was given above.
    const Vector3 sunAngles = fly->sun->transform().eulerAngles();
    EXPECT_NEAR(fly->sunX, sunAngles.x, 1e-3f);
    EXPECT_NEAR(fly->sunY, sunAngles.y, 1e-3f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);

    engine.DrawGUI();
    EXPECT_EQ(GUI::TakeLabels().size(), 1u);  // the frame-time overlay
  }
  // The cursor state is static and outlives the engine, so it is put back for later tests in the
  // same process.
  Cursor::SetLockState(CursorLockMode::None);
  Cursor::SetVisible(true);
}

}  // namespace
