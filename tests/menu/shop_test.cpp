// The shop as a player uses it: buying, selecting and trying on skins and faces per animal, the
// animal choice, and what each panel shows afterwards.
#include "menu/menu_fixture.h"

#include "content/shop_figures.h"
#include "match/scene_names.h"
#include "menu/purchase_cheer.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/screen_clip.h"

namespace {

// ---- Skins ----

struct SkinCase {
  const char* name;
  // 0 is the bunny, 1 the cat and 2 the bear; the same numbers index the animal buttons and begin
  // the bought keys of skins.
  int animal;
  int coins;
  int skin;
  int coinsAfter;
  bool bought;
};

// Pairs a purse that matches the price exactly with one that is a coin short, which pins the
// comparison: 45 buys the cat's skin 1 and leaves 0, while 44 must leave coins, ownership and
// selection alone.
TEST_F(MenuScene, SkinPurchasesTakeTheAnimalsPriceOrNothing) {
  const SkinCase cases[] = {
      {"exact coins buy and leave 0", 1, 45, 1, 0, true},
      {"one coin short stores nothing", 1, 44, 1, 44, false},
      {"the bear's own price", 2, 110, 3, 0, true},
      {"a skin past the menu's prices keeps the catalogue's", 0, 160, 5, 0, true},
      {"a skin past the menu's prices, one short", 0, 159, 5, 159, false},
  };
  for (const SkinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, installed before the coins are written and before Start(), so
    // that the menu comes up on this case's data and not on what the last one bought.
    PrefsStore::Install(nullptr);
    Stored::Coin.Set(c.coins);
    Start();
    OpenShopFor(c.animal);
    Press("SkinsTab");
    const std::string buy = "SkinBuy" + std::to_string(c.skin);
    // An ASSERT, because nothing after it means anything if the button is not there to press; a
    // failure here ends the whole test, later cases included.
    ASSERT_TRUE(Shown(buy));
    Press(buy);
    EXPECT_EQ(Stored::Coin.Get(), c.coinsAfter);
    // A key that was never written reads as 0, so the failed case expects the same value as an
    // untouched store.
    EXPECT_EQ(PlayerPrefs::GetInt(SkinBoughtKey(c.animal, c.skin)), c.bought ? 1 : 0);
    // Buying also selects: the bought skin becomes the animal's current one without a press on its
    // select button.
    EXPECT_EQ(Stored::CurrentSelectedSkin(c.animal)->Get(), c.bought ? c.skin : 0);
    EXPECT_EQ(Shown(buy), !c.bought);
    EXPECT_EQ(LabelOf("SkinSelectText" + std::to_string(c.skin)), c.bought ? "Selected" : "Select");
    // A purchase dresses the preview in the bought skin; a failed one leaves the stored one.
    EXPECT_EQ(Preview().animal, c.animal);
    EXPECT_EQ(Preview().body, Skin(c.animal, c.bought ? c.skin : 0));
  }
}

TEST_F(MenuScene, ACatsSkinIsTheCatsAloneAndEachAnimalShowsItsOwnPrices) {
  Stored::Coin.Set(1000);
  Start();
  OpenShopFor(1);
  Press("SkinsTab");
  EXPECT_EQ(LabelOf("SkinPrice3"), "100");
  Press("SkinBuy3");
  // The leading digit of the key is the animal, so skin 3 of the cat leaves the keys for skin 3 of
  // the bunny and the bear at 0.
  EXPECT_EQ(PlayerPrefs::GetInt("1Bought3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("0Bought3"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("2Bought3"), 0);
  EXPECT_EQ(Stored::Coin.Get(), 900);

  // The cat comes last on purpose: returning to it after two other animals shows that price and
  // ownership are worked out again for the current animal, not carried over from the panel shown
  // before.
  const struct {
    int animal;
    const char* price;
    bool owned;
  } panels[] = {{0, "90", false}, {2, "110", false}, {1, "100", true}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.animal);
    Press("AnimalTab");
    Press("AnimalSelect" + std::to_string(p.animal));
    Press("SkinsTab");
    EXPECT_EQ(LabelOf("SkinPrice3"), p.price);
    EXPECT_EQ(Shown("SkinBuy3"), !p.owned);
    // Every card's figure is the current animal in that card's skin.
    const Worn card = WornBy(menu().Shelf(shop_kind::Skins)->figures[3].get());
    // The same figure object serves every animal, so it has to be dressed again when the animal
    // changes.
    EXPECT_EQ(card.animal, p.animal);
    EXPECT_EQ(card.body, Skin(p.animal, 3));
  }
}

// Runs on a store with no purchases, where skin 0 must count as owned although no bought key says
// so, and skin 1 must offer only its buy button.
TEST_F(MenuScene, SkinZeroIsOwnedAndSelectedWithNoKeysAndAnUnownedSkinCannotBeSelected) {
  Start();
  for (int animal = 0; animal < kAnimalCount; ++animal) {
    SCOPED_TRACE(animal);
    OpenShopFor(animal);
    Press("SkinsTab");
    EXPECT_FALSE(Shown("SkinBuy0"));
    EXPECT_TRUE(Shown("SkinBuy1"));
    EXPECT_EQ(LabelOf("SkinSelectText0"), "Selected");
    EXPECT_EQ(LabelOf("SkinSelectText1"), "Select");
    EXPECT_FALSE(PressButton("SkinSelect1")) << "the buy button covers it";
    // Goes back to the home screen, so that the next animal's shop is opened from the same state
    // as the first.
    Press(SceneName::CloseShop);
  }
  // The refused presses on skin 1 left the bunny's selection at item 0.
  EXPECT_EQ(Stored::CurrentSelectedBunnySkin.Get(), 0);
}

TEST_F(MenuScene, APreviewStoresNothingAndTheNextTabUndoesIt) {
  Start();
  OpenShopFor(2);
  Press("SkinsTab");
  Press("SkinPreview4");
  // Trying on changes only the figure: the body is skin 4 while the selected and bought keys still
  // read 0.
  EXPECT_EQ(Preview().body, Skin(2, 4));
  EXPECT_EQ(Stored::CurrentSelectedBearSkin.Get(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("2Bought4"), 0);
  // Changing tabs dresses the preview from the stored choice again, which drops the skin that was
  // only tried on.
  Press("FacesTab");
  EXPECT_EQ(Preview().body, Skin(2, 0));

  // The same in the other direction: a tried-on face leaves the body alone, and opening the skins
  // tab puts the stored face back.
  Press("FacePreview3");
  EXPECT_EQ(Preview().face, Face(3));
  EXPECT_EQ(Preview().body, Skin(2, 0));
  EXPECT_EQ(Stored::CurrentSelectedBearFace.Get(), 0);
  Press("SkinsTab");
  EXPECT_EQ(Preview().face, Face(0));
}

// ---- Faces ----

TEST_F(MenuScene, FacePurchasesTakeTheFacesPriceOrNothing) {
  // There is no animal column, unlike the skin cases, because a face's bought key is made from the
  // face number alone.
  const struct {
    const char* name;
    int coins;
    int face;
    int coinsAfter;
    bool bought;
  } cases[] = {
      {"exact coins buy and leave 0", 30, 1, 0, true},
      {"one coin short stores nothing", 29, 1, 29, false},
      {"a face past the menu's prices keeps the catalogue's", 150, 5, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore::Install(nullptr);
    Stored::Coin.Set(c.coins);
    Start();
    OpenShopFor(0);
    Press("FacesTab");
    Press("FaceBuy" + std::to_string(c.face));
    EXPECT_EQ(Stored::Coin.Get(), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetInt(FaceBoughtKey(c.face)), c.bought ? 1 : 0);
    // Ownership is common to the animals but the selection is not, so the bunny's own face key is
    // the one to read here.
    EXPECT_EQ(Stored::CurrentSelectedBunnyFace.Get(), c.bought ? c.face : 0);
    EXPECT_EQ(Preview().face, Face(c.bought ? c.face : 0));
  }
}

// A purchase rings (unless the sound is off) and sets off a burst over its card, which fades
// out and hides; a press that cannot be paid does neither.
TEST_F(MenuScene, APurchaseRingsAndBurstsOverItsCardAndAFailedOneDoesNot) {
  const struct {
    const char* name;
    const char* tab;
    const char* kind;  // the card's BUY and burst are "<kind>Buy1" and "<kind>Burst1"
    int coins;
    int soundOff;  // the stored "Sound": 1 is off
    bool bought;
    // Kept apart from bought because the two can differ: with the sound off a purchase still
    // bursts but rings 0 times.
    int rings;
  } cases[] = {
      {"a skin bought", "SkinsTab", "Skin", 40, 0, true, 1},
      {"a face bought, the sound off", "FacesTab", "Face", 30, 1, true, 0},
      {"one coin short", "FacesTab", "Face", 29, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore::Install(nullptr);
    Stored::Coin.Set(c.coins);
    Stored::Sound.Set(c.soundOff);
    Start();
    OpenShopFor(0);
    Press(c.tab);
    const std::string kind = c.kind, burst = kind + "Burst1";
    Press(kind + "Buy1");
    // Read straight after the press, before the frames below let the burst fade.
    EXPECT_EQ(Shown(burst), c.bought);
    const AudioSource* ring = GameObject::Find("PurchaseSource")->GetComponent<AudioSource>();
    EXPECT_EQ(ring->playCount(), c.rings);
    // Turns the burst's length into frames at 60 per second; the 2 extra make up for the fraction
    // the cast drops and leave a frame in which to hide it.
    Frames(static_cast<int>(PurchaseCheer::kBurstSeconds * 60.0f) + 2);
    EXPECT_FALSE(Shown(burst)) << "faded out";
  }
}

// Down the whole scroll of the skins, every card figure whose window reaches into the list
// stands in it, cut at the list's edge; the others are hidden. None leaves an empty frame.
TEST_F(MenuScene, CardFiguresHalfScrolledOutAreCutAtTheListsEdge) {
  Start();
  OpenShopFor(0);
  Press("SkinsTab");
  Scrollbar* bar = GameObject::Find("SkinPanelScrollBar")->GetComponent<Scrollbar>();
  const ShopFigures* figures = nullptr;
  // Keeps the first ShopFigures met, since later objects are skipped once the pointer is set.
  session_->engine().ForEachObject([&](GameObject& o) {
    if (!figures) figures = o.GetComponent<ShopFigures>();
  });
  ASSERT_NE(figures, nullptr);
  const Vector2 screen = Input::screenSize();
  int cut = 0;
  // Walks the bar from the top at 1 to the bottom near 0 in steps of a twentieth, fine enough to
  // stop with cards part way over an edge.
  for (float value = 1.0f; value >= 0.0f; value -= 0.05f) {
    bar->SetValue(value);
    // Gives the new scroll position time to reach the figures before their rectangles are
    // compared.
    Frames(2);
    for (const ShopFigures::Figure& f : figures->figures) {
      // Leaves out figures that have no clipping list and those whose card is on a panel not being
      // shown.
      if (!f.clip.get() || !f.spot->gameObject()->activeInHierarchy()) continue;
      const ScreenRect view = f.clip->Resolve(screen), spot = f.spot->Resolve(screen);
      SCOPED_TRACE(testing::Message() << f.slot->name() << " at scroll " << value);
      // Checked in both directions: a figure outside the list must be hidden, and one that reaches
      // into it must not be.
      ASSERT_EQ(f.slot->activeSelf(), view.Overlaps(spot));
      if (!view.Overlaps(spot)) continue;
      const auto* clip = f.slot->GetComponent<ScreenClip>();
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->rect, glm::vec4(view.x, view.y, view.width, view.height));
      // Only top and bottom matter, as the list scrolls vertically. With a view from 100 to 500, a
      // card from 450 to 550 overlaps it and ends past 500, so it counts as cut.
      const bool partly = spot.y < view.y || spot.y + spot.height > view.y + view.height;
      cut += partly ? 1 : 0;
    }
  }
  // Guards the loop itself: without a half-visible card the clip checks above would pass without
  // testing a cut.
  EXPECT_GT(cut, 0) << "some scroll leaves a card half out";
}

TEST_F(MenuScene, AFaceBoughtForTheCatIsOwnedByAllAndSelectedForTheCatOnly) {
  Stored::Coin.Set(50);
  // Gives the cat an owned skin other than 0 before the start, so that a face card or preview
  // falling back to the default body would be noticed.
  Stored::CurrentSelectedCatSkin.Set(2);
  PlayerPrefs::SetInt("1Bought2", 1);
  Start();
  OpenShopFor(1);
  Press("FacesTab");
  EXPECT_FALSE(Shown("FaceBuy0"));
  EXPECT_EQ(LabelOf("FaceSelectText0"), "Selected");
  EXPECT_EQ(WornBy(menu().Shelf(shop_kind::Faces)->figures[4].get()).body, Skin(1, 2)) << "face cards wear the animal's skin";
  Press("FaceBuy2");
  EXPECT_EQ(PlayerPrefs::GetInt("BoughtFace2"), 1);
  EXPECT_EQ(Stored::CurrentSelectedCatFace.Get(), 2);
  // The purchase writes one shared ownership key but only the cat's selection, so the other two
  // animals keep face 0.
  EXPECT_EQ(Stored::CurrentSelectedBunnyFace.Get(), 0);
  EXPECT_EQ(Stored::CurrentSelectedBearFace.Get(), 0);
  EXPECT_EQ(Preview().face, Face(2));
  EXPECT_EQ(Preview().body, Skin(1, 2));

  for (int animal : {0, 2}) {
    SCOPED_TRACE(animal);
    Press("AnimalTab");
    Press("AnimalSelect" + std::to_string(animal));
    Press("FacesTab");
    EXPECT_FALSE(Shown("FaceBuy2"));
    // Owned but not chosen: the buy button is gone for this animal too, yet its own selection
    // still names face 0.
    EXPECT_EQ(LabelOf("FaceSelectText2"), "Select");
    EXPECT_EQ(LabelOf("FaceSelectText0"), "Selected");
    Press("FaceSelect2");  // owned: selectable for this animal too
    EXPECT_EQ(Stored::CurrentSelectedFace(animal)->Get(), 2);
  }
}

// ---- Animal ----

TEST_F(MenuScene, ChoosingTheCatRedressesThePlayerAndThePreview) {
  // Stored before Start() and differing from the defaults, so the cat's clothes below can only
  // come from these keys. No bought key is written here: the selection alone decides what is worn.
  Stored::CurrentSelectedCatSkin.Set(3);
  Stored::CurrentSelectedCatFace.Set(4);
  Start();
  Press(SceneName::ShopButton);
  EXPECT_EQ(LabelOf("AnimalSelectText0"), "Selected") << "a fresh store marks the bunny";
  EXPECT_EQ(Preview().animal, 0);
  EXPECT_EQ(Preview().body, Skin(0, 0));
  EXPECT_EQ(Preview().face, Face(0));

  for (int pass = 0; pass < 2; ++pass) {  // the second choice of the cat changes nothing more
    Press("AnimalSelect1");
    EXPECT_EQ(Stored::AnimalType.Get(), 1);
    // The choice is stored under two keys, and both have to change together.
    EXPECT_EQ(Stored::AnimalAvatar.Get(), 1);
    EXPECT_EQ(LabelOf("AnimalSelectText1"), "Selected");
    EXPECT_EQ(LabelOf("AnimalSelectText0"), "Select");
    EXPECT_EQ(Player().animal, 1);
    EXPECT_EQ(Player().body, Skin(1, 3));
    EXPECT_EQ(Player().face, Face(4));
    // The animator must switch to the cat's avatar as well as the model and its skin.
    EXPECT_EQ(GameObject::Find("Player")->GetComponent<Animator>()->avatar(), 1);
    EXPECT_EQ(Preview().animal, 1);
    EXPECT_EQ(Preview().body, Skin(1, 3));
    EXPECT_EQ(Preview().face, Face(4));
  }
  // The skins panel has followed the new animal, with the cat's price of 45 and its stored skin 3
  // marked.
  Press("SkinsTab");
  EXPECT_EQ(LabelOf("SkinPrice1"), "45");
  EXPECT_EQ(LabelOf("SkinSelectText3"), "Selected");
}

TEST_F(MenuScene, StoredChoicesOutsideTheListsShowItemZeroAndAreNotWrittenBack) {
  Stored::AnimalType.Set(7);
  // One index past the end and one below zero, so both ends of the range check are exercised.
  Stored::CurrentSelectedBunnySkin.Set(99);
  Stored::CurrentSelectedBunnyFace.Set(-2);
  // Created before Start(), so that warnings given while the menu starts are captured as well.
  LogCapture log;
  Start();
  Press(SceneName::ShopButton);
  // Opening both tabs makes each panel deal with its bad index; the last three checks then show
  // that the fallback to item 0 was for display only.
  Press("SkinsTab");
  Press("FacesTab");
  EXPECT_EQ(menu().atypesTexts[0]->text, "Selected");
  EXPECT_EQ(Preview().animal, 0);
  EXPECT_EQ(Preview().body, Skin(0, 0));
  EXPECT_EQ(Preview().face, Face(0));
  EXPECT_EQ(LabelOf("FaceSelectText0"), "Selected");
  EXPECT_TRUE(log.Contains("Menu: stored AnimalType 7 names no item"));
  EXPECT_TRUE(log.Contains("Menu: stored CurrentSelectedBunnySkin 99 names no item"));
  EXPECT_EQ(Stored::AnimalType.Get(), 7);
  EXPECT_EQ(Stored::CurrentSelectedBunnySkin.Get(), 99);
  EXPECT_EQ(Stored::CurrentSelectedBunnyFace.Get(), -2);
}

// ---- Screens ----

TEST_F(MenuScene, ShopAndCloseSwitchScreensAndCamerasAndCloseRedressesThePlayer) {
  Stored::Coin.Set(500);
  Start();
  EXPECT_TRUE(Shown(SceneName::MenuHome));
  Press(SceneName::ShopButton);
  EXPECT_TRUE(Shown(SceneName::ShopMenu));
  EXPECT_FALSE(Shown(SceneName::MenuHome));
  EXPECT_TRUE(Shown("ShopCamera"));
  EXPECT_FALSE(Shown("Main Camera"));
  EXPECT_EQ(Camera::main()->gameObject()->name(), "ShopCamera");
  Press("AnimalSelect2");
  Press("SkinsTab");
  Press("SkinBuy2");
  Press(SceneName::CloseShop);
  EXPECT_FALSE(Shown(SceneName::ShopMenu));
  EXPECT_TRUE(Shown(SceneName::MenuHome));
  EXPECT_EQ(Camera::main()->gameObject()->name(), "Main Camera");
  EXPECT_EQ(Player().animal, 2);
  EXPECT_EQ(Player().body, Skin(2, 2));
  // 500 coins less 70 for the bear's skin 2. This label is read before another frame runs, so
  // closing the shop must have refreshed it; the shop's own label is read one frame later.
  EXPECT_EQ(menu().gameCoinText->text, "430") << "the match's coin label is refreshed at Close";
  Frames(1);
  EXPECT_EQ(LabelOf("MenuCoinText"), "430");
}

TEST_F(MenuScene, EveryTabShowsItsPanelHighlightsItsButtonAndResetsTheScrollBars) {
  Start();
  Press(SceneName::ShopButton);
  const char* tabs[] = {"AnimalTab", "SkinsTab", "FacesTab"};
  const char* panels[] = {"AnimalPanel", "SkinPanel", "FacePanel"};
  // Visits every tab and then returns to the faces, so panels are seen to close again and not just
  // to open.
  for (int shown : {1, 2, 0, 2}) {
    // Moves the bars off 1 first; otherwise the reset check below would pass even if nothing reset
    // them.
    for (Handle<Scrollbar>& bar : menu().ScrollBars) bar->value = 0.3f;
    Press(tabs[shown]);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(Shown(panels[p]), p == shown) << panels[p];
      const auto& colors = menu().PanelButtons[static_cast<size_t>(p)]->GetComponent<Button>()->colors;
      // Entry 1 is the highlight and entry 0 the plain colour, so exactly one tab button may carry
      // the highlight.
      EXPECT_EQ(colors.normalColor, menu().Buttoncolors[p == shown ? 1 : 0]) << tabs[p];
    }
    for (Handle<Scrollbar>& bar : menu().ScrollBars) EXPECT_EQ(bar->value, 1.0f);
  }
}

}  // namespace
