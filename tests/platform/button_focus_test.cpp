// The focus keys and a gamepad press: the screen's main action takes it when it appears, Tab
// walks the pressable buttons, and a focus never rests on a button that cannot be pressed.
#include "platform/ui/button_focus.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {
class ButtonFocusTest : public ::testing::Test {
 protected:
  Button* MakeButton(const std::string& name, bool main = false, GameObject* parent = nullptr) {
    GameObject* object = engine.CreateGameObject(name, parent);
    object->AddComponent<UIRect>();
    auto* button = object->AddComponent<Button>();
    button->defaultFocus = main;
    button->onClick.push_back([this, name] { pressed.push_back(name); });
    return button;
  }
  std::string Focused() const { return focus.focused() ? focus.focused()->gameObject()->name() : "none"; }

  Engine engine{EngineOptions{.seed = 1}};
  ButtonFocus focus;
  std::vector<std::string> pressed;
};

TEST_F(ButtonFocusTest, TheMainActionTakesTheFocusAndTabWalksTheRest) {
  GameObject* menu = engine.CreateGameObject("Menu");
  MakeButton("Settings", false, menu);
  MakeButton("Play", true, menu);
  Button* gift = MakeButton("Gift", false, menu);
  gift->interactable = false;
  focus.Update(engine);
  EXPECT_EQ(Focused(), "Play");
  EXPECT_TRUE(focus.Press());
  focus.Move(engine, 1);
  EXPECT_EQ(Focused(), "Settings") << "past the unpressable Gift, round to the first";
  focus.Move(engine, -1);
  EXPECT_EQ(Focused(), "Play");
  focus.Update(engine);
  EXPECT_EQ(Focused(), "Play") << "a chosen focus stays while its button can be pressed";
  focus.Move(engine, -1);
  focus.Update(engine);
  EXPECT_EQ(Focused(), "Settings");
  EXPECT_TRUE(focus.Press());
  EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "Settings"}));
}

TEST_F(ButtonFocusTest, HidingAButtonMovesTheFocusAndANewMainActionTakesIt) {
  GameObject* menu = engine.CreateGameObject("Menu");
  MakeButton("Play", true, menu);
  MakeButton("Sound", false);
  GameObject* end = engine.CreateGameObject("EndPanel");
  MakeButton("NextLevel", true, end);
  end->SetActive(false);
  focus.Update(engine);
  EXPECT_EQ(Focused(), "Play");

  menu->SetActive(false);  // the match begins: no main action on screen
  focus.Update(engine);
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(focus.Press()) << "Return mid-match presses nothing";

  focus.Move(engine, 1);
  EXPECT_EQ(Focused(), "Sound");
  end->SetActive(true);  // the end panel appears
  focus.Update(engine);
  EXPECT_EQ(Focused(), "NextLevel");

  engine.Destroy(end);
  engine.Frame(0.02f);
  focus.Update(engine);
  EXPECT_EQ(Focused(), "none") << "a destroyed button is not kept";
  EXPECT_FALSE(focus.Press());
}
// A full-screen catcher over the game (an ad) keeps the focus to its own buttons, its close takes
// the ring, and Escape's cancel presses that close only once it is marked as one; a panel slid
// off the screen's edge takes no focus.
TEST_F(ButtonFocusTest, ABlockerKeepsTheFocusToItselfAndOffScreenButtonsTakeNone) {
  GameObject* menu = engine.CreateGameObject("Menu");
  MakeButton("Play", true, menu);
  Button* slidOut = MakeButton("FirstLevel", false, menu);
  slidOut->gameObject()->GetComponent<UIRect>()->offsetMin = {-2000.0f, 0.0f};
  slidOut->gameObject()->GetComponent<UIRect>()->offsetMax = {-1900.0f, 50.0f};
  focus.Update(engine);
  focus.Move(engine, 1);
  EXPECT_EQ(Focused(), "Play") << "the slid-out button is skipped";
  EXPECT_FALSE(BlockerOnScreen(engine));

  Button* blocker = MakeButton("AdPanel");
  blocker->blocksBelow = true;
  blocker->gameObject()->GetComponent<UIRect>()->sortingOrder = UIRect::kOverlayOrder;
  engine.CreateGameObject("LaterGameUi")->AddComponent<UIRect>();
  MakeButton("Shop", false, engine.Find("LaterGameUi"));  // a root in scene order after the ad, drawn under it
  Button* close = MakeButton("AdClose", true, blocker->gameObject());
  focus.Update(engine);
  EXPECT_TRUE(BlockerOnScreen(engine));
  EXPECT_EQ(Focused(), "AdClose");
  focus.Move(engine, 1);
  EXPECT_EQ(Focused(), "AdClose") << "nothing under the ad takes the ring";
  EXPECT_FALSE(PressCancel(engine)) << "not a cancel yet";
  close->cancel = true;
  EXPECT_TRUE(PressCancel(engine));
  EXPECT_EQ(pressed, (std::vector<std::string>{"AdClose"}));
}
}  // namespace
