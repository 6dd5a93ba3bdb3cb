// Where the window sends a press of the pointer: UI controls first, then the scene's colliders.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/window/pointer_router.h"

namespace {
// Feeds presses, moves, typed text and keys to a PointerRouter and checks which control or
// collider answers. A press is given the engine to search, while the later move and release carry
// only a position, so the router has to remember what the press caught; text and keys go to the
// field that a click focused. The calls therefore have to come in the order of a real gesture. At
// this screen size the tests use the same numbers for pointer positions and for the controls'
// offsets.
const Vector2 kScreen(1280, 720);

class PressRecorder final : public Behaviour {
 public:
  void OnMouseDown() override { ++presses; }
  int presses = 0;
};

class RenderPointerTest : public ::testing::Test {
 protected:
  // A button filling a rectangle (reference pixels from the bottom left) that counts its clicks.
  GameObject* ButtonAt(const char* name, Vector2 min, Vector2 max, int& clicks) {
    GameObject* o = engine_.CreateGameObject(name);
    auto* rect = o->AddComponent<UIRect>();
    // With both anchors in the lower-left corner the offsets are plain positions: min (100, 100)
    // and max (200, 200) give a button 100 pixels square.
    rect->anchorMin = rect->anchorMax = Vector2(0.0f);
    rect->offsetMin = min;
    rect->offsetMax = max;
    // The callback holds the caller's counter by reference, so the counter must outlive every
    // click sent to this button.
    o->AddComponent<Button>()->onClick.push_back([&clicks] { ++clicks; });
    return o;
  }
  void Click(const Vector2& down, const Vector2& up) {
    router_.PointerDown(engine_, down, kScreen);
    router_.PointerMove(up, kScreen);
    router_.PointerUp(up, kScreen);
  }

  Engine engine_{EngineOptions{.physics = CreateBulletWorld}};  // the press ray needs colliders
  PointerRouter router_;
};

TEST_F(RenderPointerTest, AButtonFiresWhenPressedAndReleasedOnIt) {
  int clicks = 0, under = 0;
  ButtonAt("Under", {0, 0}, {400, 400}, under);
  GameObject* top = ButtonAt("Top", {100, 100}, {200, 200}, clicks);
  Click({150, 150}, {160, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(under, 0);  // the topmost control takes the press
  // The release at (300, 300) is off Top but still over Under, so it also shows that a control
  // does not fire on a release alone.
  Click({150, 150}, {300, 300});
  EXPECT_EQ(clicks, 1);  // slid off before letting go
  EXPECT_EQ(under, 0);
  top->SetActive(false);
  Click({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(under, 1);
  top->SetActive(true);
  top->GetComponent<Button>()->interactable = false;
  Click({150, 150}, {150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(RenderPointerTest, APressOffTheUiReachesTheColliderUnderThePointer) {
  GameObject* camera = engine_.CreateGameObject("Camera");
  camera->AddComponent<Camera>();
  GameObject* target = engine_.CreateGameObject("Target");
  // Straight ahead of the camera's starting pose, so the middle of the screen, (640, 360), points
  // at it.
  target->transform().SetPosition(Vector3(0, 0, 10));
  target->AddComponent<BoxCollider>();
  auto* recorder = target->AddComponent<PressRecorder>();
  engine_.Frame(0.02f);
  Click(kScreen * 0.5f, kScreen * 0.5f);
  EXPECT_EQ(recorder->presses, 1);
  Click({10, 10}, {10, 10});  // beside it
  EXPECT_EQ(recorder->presses, 1);
  int clicks = 0;
  // Covers the whole screen, so the press that reached the collider before must now stop at the
  // button.
  ButtonAt("Over", {0, 0}, {1280, 720}, clicks);
  Click(kScreen * 0.5f, kScreen * 0.5f);
  EXPECT_EQ(recorder->presses, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RenderPointerTest, AFieldTakesTypedTextWithinItsLimitUntilReturn) {
  GameObject* o = engine_.CreateGameObject("NameField");
  auto* rect = o->AddComponent<UIRect>();
  rect->anchorMin = rect->anchorMax = Vector2(0.5f);
  auto* field = o->AddComponent<InputField>();
  field->characterLimit = 5;
  router_.Type("ignored");  // nothing focused yet
  Click(kScreen * 0.5f, kScreen * 0.5f);
  ASSERT_EQ(router_.focusedField(), field);
  // Z, o, ë, a and b make 5 characters in 6 bytes, which just fills the limit; the next letter is
  // refused.
  router_.Type("Zoë\tab");  // a tab is not a name character; ë is one character of two bytes
  EXPECT_EQ(field->text, "Zoëab");
  router_.Type("c");
  EXPECT_EQ(field->text, "Zoëab");
  router_.Key(KeyCode::Backspace);
  router_.Key(KeyCode::Backspace);
  // The third one removes ë, both bytes at once; taking a single byte would leave broken UTF-8
  // behind.
  router_.Key(KeyCode::Backspace);
  EXPECT_EQ(field->text, "Zo");  // whole characters come off
  router_.Key(KeyCode::Return);
  router_.Type("x");
  EXPECT_EQ(field->text, "Zo");
  EXPECT_EQ(router_.focusedField(), nullptr);
}

TEST_F(RenderPointerTest, ADraggedScrollbarFollowsThePointerWithinItsTrack) {
  GameObject* o = engine_.CreateGameObject("Scroll");
  auto* rect = o->AddComponent<UIRect>();
  rect->anchorMin = rect->anchorMax = Vector2(0.0f);
  rect->offsetMin = Vector2(0, 0);
  rect->offsetMax = Vector2(20, 400);
  auto* bar = o->AddComponent<Scrollbar>();
  // Starts outside the bar's range of 0 to 1, so a callback that never ran cannot pass for a
  // reported value.
  float reported = -1.0f;
  bar->onValueChanged.push_back([&reported](float v) { reported = v; });
  // The track is 400 high from the bottom edge, so a press at y = 100 gives 100 / 400 = 0.25.
  router_.PointerDown(engine_, {10, 100}, kScreen);
  EXPECT_FLOAT_EQ(bar->value, 0.25f);
  router_.PointerMove({10, 900}, kScreen);
  EXPECT_FLOAT_EQ(bar->value, 1.0f);
  EXPECT_FLOAT_EQ(reported, 1.0f);
  router_.PointerUp({10, 900}, kScreen);
  // Were the drag still held after the release, this move to y = 0 would pull the value down from
  // 1.
  router_.PointerMove({10, 0}, kScreen);
  EXPECT_FLOAT_EQ(bar->value, 1.0f);
}
}  // namespace
