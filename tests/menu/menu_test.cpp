// The main menu: the Play button's own countdown and LatePlay, the catalogue binding across
// scene reloads, a shop that cannot open, and the two small behaviours beside it.
#include "menu/menu_fixture.h"

#include <vector>

#include "match/game_controller.h"
#include "match/scene_names.h"
#include "menu/catalogue_fixture.h"
#include "menu/market_controller.h"
#include "menu/money_system.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/ui/joystick.h"
#include "player/player_controller.h"

namespace {

// One countdown label and the number of frames in a row it stayed up.
struct Showing {
  std::string label;
  int frames = 0;
};

// Runs the menu's countdown frame by frame and reads what LatePlay changes: the overlay is hidden,
// the joystick shown and the camera's root motion turned on.
class MenuCountdown : public MenuScene {
 protected:
  GameObject* overlay() const { return menu().StartText->gameObject()->parent(); }
  // Goes through the player's own reference, which reaches the joystick while it is inactive too.
  GameObject* joystick() const {
    return GameObject::FindWithTag("Player")->GetComponent<PlayerController>()->variableJoystick->gameObject();
  }
  bool rootMotion() const { return GameObject::FindWithTag("MainCamera")->GetComponent<Animator>()->applyRootMotion; }

  // Runs frames of `seconds` until LatePlay has hidden the overlay; the labels in order with
  // how many frames each showed, and the frame LatePlay ran in.
  std::vector<Showing> RunCountdown(float seconds, int& latePlayFrame) {
    std::vector<Showing> seen;
    latePlayFrame = -1;
    // The limit of 600 frames ends a countdown that does not finish and leaves latePlayFrame at
    // -1, so callers check that it is positive. The frame in which the overlay disappears is
    // counted for no label.
    for (int frame = 1; frame <= 600 && latePlayFrame < 0; ++frame) {
      Frames(1, seconds);
      if (!overlay()->activeSelf()) {
        latePlayFrame = frame;
        break;
      }
      const std::string text = menu().StartText->text;
      EXPECT_EQ(overlay()->GetChild(0)->GetComponent<Text>()->text, text) << "the shadow follows";
      // An entry is added only when the text changes, so a label that came back later would be
      // listed twice.
      if (seen.empty() || seen.back().label != text) seen.push_back({text, 0});
      ++seen.back().frames;
    }
    return seen;
  }
};

TEST_F(MenuCountdown, CountsThreeTwoOneGoAtTwiceTheFrameTimeThenShowsTheJoystick) {
  Start();
  EXPECT_FALSE(joystick()->activeSelf());
  EXPECT_FALSE(rootMotion());
  Press(SceneName::StartButton);
  EXPECT_TRUE(overlay()->activeSelf());
  int late = 0;
  const std::vector<Showing> seen = RunCountdown(1.0f / 60.0f, late);
  ASSERT_EQ(seen.size(), 4u);
  // 3.9 falling by 1/30 a frame: "3" for 0.45 s, "2" and "1" for 0.5 s, "Go!" for 1 s.
  const Showing expected[] = {{"3", 27}, {"2", 30}, {"1", 30}, {"Go!", 60}};
  // A label shows the whole part of the count, and "Go!" runs from below 1 down to -1. The full
  // way is 3.9 + 1 = 4.9, which at 1/30 a frame takes 147 frames. The tolerance of one frame
  // allows for float rounding where a label changes.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].label, expected[i].label);
    EXPECT_NEAR(seen[i].frames, expected[i].frames, 1) << expected[i].label;
  }
  EXPECT_NEAR(late, 147, 1) << "about 2.45 s after Play";
  EXPECT_TRUE(joystick()->activeSelf());
  EXPECT_TRUE(rootMotion());
  EXPECT_FALSE(menu().counting());
}

TEST_F(MenuCountdown, PlayAgainGoesOnFromWhereItIsAndAfterTheEndRunsLatePlayAtOnce) {
  Start();
  menu().Play();
  Frames(20);
  // After 20 frames the count is near 3.9 - 20/30 = 3.233. One more frame may take only 2/60 from
  // it, whereas a reset would bring it back to about 3.867.
  const float midway = menu().countdown();
  menu().Play();  // pressed again while counting: no reset
  Frames(1);
  EXPECT_NEAR(menu().countdown(), midway - 2.0f / 60.0f, 1e-4f);
  int late = 0;
  RunCountdown(1.0f / 60.0f, late);
  ASSERT_GT(late, 0);

  // Hidden by hand, so that seeing it again proves LatePlay ran a second time.
  joystick()->SetActive(false);
  menu().Play();  // after the end, without a reload
  EXPECT_TRUE(overlay()->activeSelf());
  Frames(1);
  EXPECT_FALSE(overlay()->activeSelf()) << "the negative count is hidden in the same frame";
  EXPECT_TRUE(joystick()->activeSelf());
}

TEST_F(MenuCountdown, LongFramesSkipLabels) {
  const struct {
    float seconds;
    std::vector<std::string> labels;  // the count falls by twice the frame time each frame
  } cases[] = {
      {0.3f, {"3", "2", "1", "Go!"}},  // 3.3 2.7 2.1 1.5 0.9 0.3 -0.3 -0.9, LatePlay at -1.5
      {0.6f, {"2", "1", "Go!"}},       // 2.7 1.5 0.3 -0.9, LatePlay at -2.1
      {1.2f, {"1", "Go!"}},            // 1.5 -0.9, LatePlay at -3.3
      {1.4f, {"1"}},                   // 1.1, then LatePlay at -1.7: no "Go!"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Each case gets an empty store and a newly built scene, so the count begins at 3.9 again.
    PrefsStore::Install(nullptr);
    Start();
    menu().Play();
    int late = 0;
    std::vector<std::string> labels;
    // Frame counts are dropped here, as only the order of the labels and the skipped ones matter.
    for (const Showing& s : RunCountdown(c.seconds, late)) labels.push_back(s.label);
    EXPECT_GT(late, 0);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST_F(MenuScene, TheCataloguesSurviveASceneReloadAndAreBoundToTheNewScene) {
  Start();
  // The catalogues belong to the resource store and not to the scene, so these pointers stay valid
  // across the reload.
  SkinControl* skins = SkinControl::Instance();
  FaceControl* faces = FaceControl::Instance();
  // A handle turns empty when its object is destroyed, which lets the test ask later whether the
  // old button is gone; a raw pointer could not tell.
  const Handle<GameObject> firstBuy = skins->items[1].buyButton;
  ASSERT_TRUE(firstBuy);
  const int reads = Resources::fileReads();
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(SkinControl::Instance(), skins);
  EXPECT_EQ(FaceControl::Instance(), faces);
  EXPECT_EQ(Resources::fileReads(), reads) << "no file read again";
  EXPECT_FALSE(firstBuy) << "the old scene's button is gone";
  EXPECT_TRUE(skins->items[1].buyButton) << "the new menu bound its own";
  EXPECT_EQ(skins->items[1].buyButton.get(), menu().Shelf(shop_kind::Skins)->buyButtons[1].get());
}

TEST_F(MenuScene, AShopThatCannotBeBoundStaysClosedAndTheMatchPlays) {
  const struct {
    const char* name;
    const char* skins;  // nullptr: no file
    const char* message;
  } cases[] = {
      {"missing", nullptr, "SkinControl.txt: cannot be read"},
      {"bad price", "class SkinControl\nskin A 0 0 -1 #FFFFFF #FFFFFF #FFFFFF plain\n",
       "SkinControl.txt:2: bear price -1"},
      {"shorter than the menu's prices",
       "class SkinControl\nskin A 0 0 0 #FFFFFF #FFFFFF #FFFFFF plain\n"
       "skin B 5 5 5 #000000 #000000 #000000 plain\n",
       "SkinControl.txt has 2 skins, fewer than the shop's 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Start, which is when the menu binds the catalogues. The log capture below
    // also has to be in place by then to catch the refusal.
    ScratchResources resources;
    if (c.skins) resources.Write("SkinControl", c.skins);
    // Five faces match the shop's five items, so the faces are never the reason for the refusal.
    // In the last case the skins load without error and fail only on binding, with 2 against 5.
    resources.Write("FaceControl", "class FaceControl\nface A 0 happy\nface B 30 cool\nface C 50 sleepy\n"
                                   "face D 80 angry\nface E 110 wink\n");
    PrefsStore::Install(nullptr);
    LogCapture log;
    Start();
    EXPECT_EQ(log.Count("the shop is closed: "), 1u) << c.name;
    EXPECT_TRUE(log.Contains(c.message));
    EXPECT_FALSE(PressButton(SceneName::ShopButton));
    EXPECT_FALSE(menu().shopOpen());
    // The match goes on: the characters wear their own coats and the countdown starts it.
    Press(SceneName::StartButton);
    // The countdown takes about 147 frames of 1/60 s, so 400 leaves ample room and still ends the
    // loop if the match does not start.
    for (int i = 0; i < 400 && !GameController::gameStarted; ++i) Frames(1);
    EXPECT_TRUE(GameController::gameStarted);
    // WornBy gives -1 unless exactly one model is shown, so 0 means that the bunny alone is
    // visible.
    EXPECT_EQ(Player().animal, 0);
  }
}

TEST_F(MenuScene, MoneySystemFillsItsLabelOnlyAtStart) {
  // SetUp has already installed the store, so the balance can be set ahead of Start, when the
  // label takes it.
  Stored::Coin.Set(70);
  Start();
  const Handle<Text> label = GameObject::Find("Menu")->GetComponent<MoneySystem>()->moneyText;
  EXPECT_EQ(label->text, "70");
  Stored::Coin.Set(5);
  Frames(3);
  EXPECT_EQ(label->text, "70");
}

// The display wears the stored animal (a bunny for one out of range), before and after the swap.
TEST_F(MenuScene, ChooseSkinSwapsTheDisplayModelForTheFifthTemplate) {
  for (const auto& [stored, shown] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{7, 0}}) {
    SCOPED_TRACE(stored);
    Stored::AnimalType.Set(stored);
    Start();
    auto* market = GameObject::Find("Menu")->GetComponent<MarketController>();
    GameObject* display = market->player.get();
    // Looks up the display's child on every call, so after a swap it reports on the new copy and
    // not on the model that was replaced.
    auto activeAnimal = [display] {
      std::vector<size_t> active;
      for (size_t i = 0; i < display->GetChild(0)->childCount(); ++i) {
        if (display->GetChild(0)->GetChild(i)->activeSelf()) active.push_back(i);
      }
      return active;
    };
    EXPECT_EQ(activeAnimal(), std::vector<size_t>{static_cast<size_t>(shown)});
    const Vector3 scale = display->GetChild(0)->transform().localScale();
    // The second pass replaces a model that is itself a copy, so scale, disabled animator, active
    // animal and skin must hold over repeated swaps.
    for (int pass = 0; pass < 2; ++pass) {
      const GameObject* before = display->GetChild(0);
      market->ChooseSkin();
      Frames(1);
      ASSERT_EQ(display->childCount(), 1u);
      GameObject* copy = display->GetChild(0);
      EXPECT_NE(copy, before);
      EXPECT_EQ(copy->transform().localScale(), scale);
      EXPECT_FALSE(copy->GetComponent<Animator>()->enabled());
      EXPECT_EQ(activeAnimal(), std::vector<size_t>{static_cast<size_t>(shown)});
      const MaterialRef worn =
          copy->GetChild(static_cast<size_t>(shown))->GetChild(1)->GetChild(0)->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
      // Items count from 0, so index 4 is the fifth skin, taken in the version for the animal
      // shown.
      EXPECT_EQ(worn, Skin(shown, 4));
    }
  }
}

}  // namespace
