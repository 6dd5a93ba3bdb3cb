#include "content/menu_content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "content/shop_figures.h"
#include "content/tunables.h"
#include "content/ui_pieces.h"
#include "match/game_controller.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "menu/market_controller.h"
#include "menu/menu.h"
#include "menu/money_system.h"
#include "menu/purchase_cheer.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {

const Color kShopColor{0.62f, 0.38f, 0.92f, 1.0f};
const Color kCardColor{0.10f, 0.09f, 0.22f, 0.92f};
const Color kSelectColor{0.25f, 0.62f, 0.95f, 1.0f};
const Color kSelectedColor{0.24f, 0.30f, 0.46f, 1.0f};
const Color kBuyColor{0.36f, 0.82f, 0.30f, 1.0f};
constexpr const char* kAnimalTitles[kAnimalCount] = {"BUNNY", "CAT", "BEAR"};

// Where the shop's stage stands: far to the side, its camera looking away from the levels.
const Vector3 kStage{-400.0f, 0.0f, 0.0f};
constexpr float kCardHeight = 280.0f, kCardGap = 12.0f;  // cards share the panel's width
constexpr int kColumns = 3;

// A card's BUY dims while the balance is short of the price its card shows; it stays pressable
// (a press that cannot be paid stores nothing).
class DimWhenShort final : public Behaviour {
 public:
  void Update() override {
    auto* button = GetComponent<Button>();
    const Text* label = price.get();
    if (!button || !label) return;
    int cost = 0;
    const bool parsed = !label->text.empty() && std::all_of(label->text.begin(), label->text.end(), ::isdigit);
    if (parsed) cost = std::stoi(label->text);
    button->colors.normalColor = Stored::Coin.Get() < cost ? Color(0.5f, 0.5f, 0.5f, 0.8f) : Color(1.0f);
  }
  Handle<Text> price;
};

// A select button looks pressed in once its label reads "Selected": the card's item is worn.
class SelectedLook final : public Behaviour {
 public:
  void Update() override {
    auto* image = GetComponent<Image>();
    const Text* text = label.get();
    if (image && text) image->color = text->text == "Selected" ? kSelectedColor : kSelectColor;
  }
  Handle<Text> label;
};

// The shop's per-item controls, in the order the menu takes them.
struct Card {
  GameObject* figure = nullptr;  // the model holder
  GameObject* slot = nullptr;
  UIRect* spot = nullptr;
  GameObject* buy = nullptr;
  Text* price = nullptr;
  GameObject* select = nullptr;
  Text* selectText = nullptr;
  GameObject* preview = nullptr;
  GameObject* burst = nullptr;  // shown over the card when it is bought
};

MaterialRef StageMaterial(const char* name, const Color& color) { return std::make_shared<Material>(name, color); }

GameObject* StageBlock(Engine& engine, const char* name, GameObject* parent, MeshKind mesh, const Vector3& at,
                       const Vector3& size, const Color& color) {
  GameObject* block = engine.CreateGameObject(name, parent);
  block->transform().SetLocalPosition(at);
  block->transform().SetLocalScale(size);
  block->AddComponent<MeshRenderer>(mesh, StageMaterial(name, color));
  return block;
}

// A figure slot on the stage: a model holder standing on the slot's origin.
GameObject* FigureSlot(Engine& engine, GameObject* stage, const std::string& name, Card& card) {
  card.slot = engine.CreateGameObject(name, stage);
  card.slot->AddComponent<Animator>();
  card.figure = BuildModelHolder(engine, card.slot, 0.0f);
  return card.slot;
}

// The coin balance: a pill with a coin icon, shown on the home screen and in the shop.
Text* BuildCoinBar(Engine& engine, GameObject* canvas) {
  return CoinBadge(engine, "CoinBar", canvas, At({1.0f, 1.0f}, {220, 64}, {-130, -48}), "MenuCoinText");
}

// The title, Play, Shop and the gift over the start platform, and a place for the upgrades.
GameObject* BuildHome(Engine& engine, GameObject* startPanel) {
  GameObject* home = Rect(engine, SceneName::MenuHome, startPanel, kFill);
  Text* shadow = Label(engine, "TitleShadow", home, At({0.5f, 1.0f}, {640, 124}, {5, -94}), "CRUMBLE", 112.0f);
  shadow->color = Color(0.35f, 0.12f, 0.05f, 0.85f);
  Upright(shadow->gameObject(), Across(1.0f, -256, -116));
  Text* title = Label(engine, "Title", home, At({0.5f, 1.0f}, {640, 124}, {0, -88}), "CRUMBLE", 112.0f);
  title->color = Color(1.0f, 0.84f, 0.22f, 1.0f);
  Upright(title->gameObject(), Across(1.0f, -250, -110));
  Text* tagline = Label(engine, "Tagline", home, At({0.5f, 1.0f}, {640, 40}, {0, -176}),
                        "the floor breaks - last one standing wins", 26.0f);
  Upright(tagline->gameObject(), Across(1.0f, -318, -258));
  GameObject* shop = ButtonObject(engine, SceneName::ShopButton, home, At({0.0f, 0.0f}, {150, 150}, {120, 190}), "SHOP", kShopColor);
  shop->GetComponent<Image>()->sprite = "round";
  if (auto* caption = shop->GetChild(0)->GetComponent<Text>()) caption->fontSize = 32.0f;
  Upright(shop, At({0.25f, 0.0f}, {140, 140}, {0, 300}));
  GameObject* upgrades = Rect(engine, SceneName::UpgradesAnchor, home, At({1.0f, 0.0f}, {420, 190}, {-230, 115}));
  Upright(upgrades, Across(0.0f, 20, 210));
  return home;
}

// The Play button's own countdown, at the foot of the screen where the joystick then shows:
// child 0 is the shadow label, child 1 the label the menu counts on.
Text* BuildCountdown(Engine& engine, GameObject* canvas) {
  GameObject* overlay = Rect(engine, "MenuCountdown", canvas, At({0.5f, 0.0f}, {360, 150}, {0, 150}));
  Text* shadow = Label(engine, "StartTextShadow", overlay, {{0, 0}, {1, 1}, {4, -4}, {4, -4}}, "", 88.0f);
  shadow->color = Color(0.0f, 0.0f, 0.0f, 0.6f);
  Text* label = Label(engine, "StartText", overlay, kFill, "", 88.0f);
  label->color = Color(1.0f, 0.9f, 0.3f, 1.0f);
  // The match's own count in the middle of the screen is the one a player sees; this one keeps
  // counting (its end shows the joystick) but is not drawn, so two counts never show at once.
  shadow->SetEnabled(false);
  label->SetEnabled(false);
  overlay->SetActive(false);
  return label;
}

// A card's buttons and labels at the foot of a card: the price with its coin, and one button
// place where BUY covers SELECT until the item is owned.
void BuildCardFoot(Engine& engine, GameObject* cardObject, const std::string& kind, int i, Card& card) {
  GameObject* priceRow = Rect(engine, "PriceRow", cardObject, Across(0.0f, 76, 108, 8));
  Picture(engine, "Coin", priceRow, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-46, -14}, {-18, 14}}, "coin");
  card.price = Label(engine, kind + "Price" + std::to_string(i), priceRow, {{0.5f, 0}, {1, 1}, {-12, 0}, {0, 0}}, "0", 24.0f);
  card.price->alignment = TextAnchor::MiddleLeft;
  const Anchors place = Across(0.0f, 8, 68, 8);
  card.select = ButtonObject(engine, kind + "Select" + std::to_string(i), cardObject, place, "", kSelectColor);
  card.selectText = Label(engine, kind + "SelectText" + std::to_string(i), card.select, kFill, "Select", 24.0f);
  card.buy = ButtonObject(engine, kind + "Buy" + std::to_string(i), cardObject, place, "BUY", kBuyColor);
  card.select->GetComponent<Button>()->coveredBy = card.buy;  // selectable once owned
  card.select->AddComponent<SelectedLook>()->label = card.selectText;
  card.buy->AddComponent<DimWhenShort>()->price = card.price;
  Image* burst = Picture(engine, kind + "Burst" + std::to_string(i), cardObject, {{0, 0}, {1, 1}, {-30, 60}, {30, 40}}, "burst");
  burst->color = Color(1.0f, 0.86f, 0.3f, 1.0f);
  card.burst = burst->gameObject();
  card.burst->SetActive(false);
}

// A BUY that went through hides itself: then the card cheers.
void CheerWhenBought(GameObject* buy, GameObject* burst, PurchaseCheer* cheer) {
  const Handle<GameObject> bought = buy, shown = burst;
  const Handle<PurchaseCheer> c = cheer;
  OnClick(buy, [bought, shown, c] {
    const GameObject* b = bought.get();
    if (b && !b->activeSelf() && c.get()) c->Cheer(shown.get());
  });
}

// One item card: the window its figure stands in (pressed to try the item on), its name, and
// the foot.
Card BuildCard(Engine& engine, GameObject* content, GameObject* stage, const std::string& kind, int i,
               const std::string& name, bool withFoot) {
  Card card;
  const int row = i / kColumns, column = i % kColumns;
  const float left = static_cast<float>(column) / kColumns, right = static_cast<float>(column + 1) / kColumns;
  const float y = -kCardGap - row * (kCardHeight + kCardGap);
  GameObject* cardObject = Rect(engine, kind + "Card" + std::to_string(i), content,
                                {{left, 1}, {right, 1}, {kCardGap * 0.5f, y - kCardHeight}, {-kCardGap * 0.5f, y}});
  // Only the foot is filled: the figure stands in the open window above it.
  const float footHeight = withFoot ? 110.0f : 72.0f;
  GameObject* foot = Panel(engine, "Foot", cardObject, {{0, 0}, {1, 0}, {0, 0}, {0, footHeight + 28}});
  foot->GetComponent<Image>()->color = kCardColor;
  card.preview = Rect(engine, kind + "Preview" + std::to_string(i), cardObject,
                      {{0, 0}, {1, 1}, {8, footHeight + 28}, {-8, -8}});
  card.preview->AddComponent<Image>()->sprite = "frame";
  card.preview->GetComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.05f);
  card.preview->AddComponent<Button>();
  card.spot = card.preview->GetComponent<UIRect>();
  Label(engine, "Name", cardObject, Across(0.0f, footHeight - 1, footHeight + 27, 4), name, 22.0f);
  if (withFoot) BuildCardFoot(engine, cardObject, kind, i, card);
  FigureSlot(engine, stage, kind + "Figure" + std::to_string(i), card);
  return card;
}

struct Panel3 {
  GameObject* panel = nullptr;
  GameObject* content = nullptr;
  UIRect* viewport = nullptr;
  Scrollbar* bar = nullptr;
};

// A shop panel: a scroll view of `cards` cards with its bar on the right.
Panel3 BuildScrollPanel(Engine& engine, GameObject* frame, const std::string& name, int cards) {
  Panel3 p;
  p.panel = Rect(engine, name, frame, kFill);
  GameObject* viewport = Rect(engine, name + "View", p.panel, {{0, 0}, {1, 1}, {10, 10}, {-34, -10}});
  p.viewport = viewport->GetComponent<UIRect>();
  auto* scroll = viewport->AddComponent<ScrollRect>();
  p.content = Rect(engine, name + "Content", viewport, {{0, 1}, {1, 1}, {0, -100}, {0, 0}});
  scroll->content = p.content;
  const int rows = (cards + kColumns - 1) / kColumns;
  scroll->height = kCardGap + rows * (kCardHeight + kCardGap);
  GameObject* barObject = Rect(engine, name + "ScrollBar", p.panel, {{1, 0}, {1, 1}, {-28, 14}, {-10, -14}});
  p.bar = barObject->AddComponent<Scrollbar>();
  p.bar->value = 1.0f;
  scroll->verticalScrollbar = p.bar;
  return p;
}

void Bind(GameObject* object, const Handle<Menu>& menu, void (Menu::*op)()) {
  OnClick(object, [menu, op] {
    if (Menu* m = menu.get()) (m->*op)();
  });
}

void Bind(GameObject* object, const Handle<Menu>& menu, void (Menu::*op)(int), int index) {
  OnClick(object, [menu, op, index] {
    if (Menu* m = menu.get()) (m->*op)(index);
  });
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The market's display: a slot whose child 0 is a model holder, five template holders whose
// animals wear skins 0 to 4 (the fifth with an animator), and the button that dresses the
// display in the fifth template's skin. The display shows the stored animal.
void BuildMarket(Engine& engine, GameObject* stage, GameObject* shop, MarketController& market, ShopFigures& figures,
                 const CharacterLooks& looks) {
  constexpr size_t kTemplates = 5;
  GameObject* templates = engine.CreateGameObject("MarketTemplates", stage);
  for (size_t i = 0; i < kTemplates; ++i) {
    GameObject* model = BuildModelHolder(engine, templates, 0.0f);
    for (size_t animal = 0; animal < looks.skins.size(); ++animal) {
      const auto& skins = looks.skins[animal];
      GameObject* meshes = model->GetChild(animal) ? model->GetChild(animal)->GetChild(1) : nullptr;
      auto* body = meshes && meshes->GetChild(0) ? meshes->GetChild(0)->GetComponent<SkinnedMeshRenderer>() : nullptr;
      if (body && !skins.empty()) body->SetSharedMaterial(skins[std::min(i, skins.size() - 1)]);
    }
    if (i == kTemplates - 1) model->AddComponent<Animator>();
    market.bunnySkins.push_back(model);
  }
  templates->SetActive(false);
  GameObject* display = engine.CreateGameObject("MarketDisplay", stage);
  BuildModelHolder(engine, display, 0.0f);
  market.player = display;
  GameObject* spot = Rect(engine, "MarketSpot", shop, At({0.0f, 0.0f}, {130, 170}, {95, 175}));
  Upright(spot, At({1.0f, 0.47f}, {100, 130}, {-95, 235}));
  figures.figures.push_back({display, spot->GetComponent<UIRect>(), nullptr, 7.0f, 0.8f, false});
  const std::string worn = kTemplates - 1 < looks.skinNames.size() ? looks.skinNames[kTemplates - 1] : "A COAT";
  GameObject* button = ButtonObject(engine, "ChooseSkinButton", shop, At({0.0f, 0.0f}, {150, 60}, {95, 50}), "TRY " + Upper(worn));
  Upright(button, At({1.0f, 0.47f}, {150, 60}, {-95, 130}));
  const Handle<MarketController> m = &market;
  OnClick(button, [m] {
    if (MarketController* c = m.get()) c->ChooseSkin();
  });
}

// The shop's shelves after its animal panel, in tab order: each kind's tab, its cards' object
// names ("Skin" gives SkinCard3, SkinBuy3, ...), the names and materials of its items, the
// shop's own prices by animal, how close its figures stand, and the operations its controls call.
struct ShelfScene {
  const ShopKind* kind;
  const char* tab;
  const char* cards;
  const std::vector<std::string>& (*names)(const CharacterLooks& looks);
  const std::vector<MaterialRef>& (*materials)(const CharacterLooks& looks, size_t animal);
  std::array<const IntListTunable*, kAnimalCount> prices;
  float zoom, lift;  // face cards come closer: the head fills the window, the body goes behind the foot
  void (Menu::*open)();
  void (Menu::*buy)(int);
  void (Menu::*select)(int);
  void (Menu::*preview)(int);
};

constexpr ShelfScene kShelves[] = {
    {&shop_kind::Skins, "SKINS", "Skin", [](const CharacterLooks& l) -> const auto& { return l.skinNames; },
     [](const CharacterLooks& l, size_t animal) -> const auto& { return l.skins[animal]; },
     {&tunable::menu::kBunnySkinPrices, &tunable::menu::kCatSkinPrices, &tunable::menu::kBearSkinPrices}, 0.9f,
     -12.0f, &Menu::SkinMenuButton, &Menu::Buy, &Menu::SelectSkin, &Menu::Preview},
    {&shop_kind::Faces, "FACES", "Face", [](const CharacterLooks& l) -> const auto& { return l.faceNames; },
     [](const CharacterLooks& l, size_t) -> const auto& { return l.faces; },
     {&tunable::menu::kFacePrices, &tunable::menu::kFacePrices, &tunable::menu::kFacePrices}, 1.45f, 0.0f,
     &Menu::FaceMenuButton, &Menu::BuyFace, &Menu::SelectFace, &Menu::PreviewFace},
};

}  // namespace

void BuildMenu(Engine& engine, const SceneUi& ui, GameObject* mainCamera) {
  GameObject* canvas = ui.canvas.get();
  GameObject* startPanel = ui.startPanel.get();
  if (!canvas || !startPanel) return;
  const Tunables t = Tunables::Load("menu");
  const CharacterLooks& looks = Looks();

  GameObject* holder = engine.CreateGameObject(SceneName::Menu);
  auto* menu = holder->AddComponent<Menu>();
  auto* cheer = holder->AddComponent<PurchaseCheer>();
  cheer->source = engine.CreateGameObject("PurchaseSource", holder)->AddComponent<AudioSource>();
  cheer->clip = std::make_shared<AudioClip>(AudioClip{"purchase"});
  const Handle<Menu> m = menu;

  // Home screen.
  GameObject* home = BuildHome(engine, startPanel);
  menu->mainMenu = startPanel;
  menu->mainCam = mainCamera;
  if (mainCamera && !mainCamera->GetComponent<Animator>()) mainCamera->AddComponent<Animator>();
  menu->coinText = BuildCoinBar(engine, canvas);
  menu->gameCoinText = ui.match.coinText;
  menu->StartText = BuildCountdown(engine, canvas);
  menu->shopButton = GameObject::Find(SceneName::ShopButton);
  Bind(menu->shopButton.get(), m, &Menu::Shop);
  // Play: the menu's countdown runs beside the match's, and the home screen gives way to the
  // match's own labels.
  GameObject* inGame = ui.match.inGamePanel.get();
  if (inGame) inGame->SetActive(false);
  const std::vector<Handle<GameObject>> hiddenAtPlay = {home, menu->coinText->gameObject()->parent(),
                                                        GameObject::Find(SceneName::StartButton), GameObject::Find(SceneName::GiftButton)};
  const Handle<GameObject> hud = inGame;
  OnClick(GameObject::Find(SceneName::StartButton), [m, hiddenAtPlay, hud] {
    if (Menu* menuNow = m.get()) menuNow->Play();
    for (const Handle<GameObject>& hidden : hiddenAtPlay) {
      if (GameObject* o = hidden.get()) o->SetActive(false);
    }
    if (GameObject* o = hud.get()) o->SetActive(true);
  });

  // Shop screen: the stage and its camera, then the screen over it.
  GameObject* stage = engine.CreateGameObject("ShopStage");
  stage->transform().SetPosition(kStage);
  stage->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});  // its forward (+z) points along world -x
  GameObject* camObject = engine.CreateGameObject(SceneName::ShopCamera, stage);
  camObject->transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
  auto* shopCamera = camObject->AddComponent<Camera>();
  shopCamera->fieldOfView = 40.0f;
  shopCamera->depth = 1;
  shopCamera->background = Color(0.22f, 0.16f, 0.42f, 1.0f);
  // Behind the stage one flat purple (the shade a lit wall of the background's colour took), not
  // the sky: the software GL then has no full-screen surface to shade.
  shopCamera->flatBackground = Color(33.0f / 255.0f, 21.0f / 255.0f, 56.0f / 255.0f, 1.0f);
  camObject->SetActive(false);
  menu->cam = camObject;

  GameObject* shop = Rect(engine, SceneName::ShopMenu, canvas, kFill);
  menu->shopMenu = shop;
  // Wide, the preview stands on the left and the cards fill the right; upright, the preview
  // stands above the cards.
  Text* shopTitle = Label(engine, "ShopTitle", shop, {{0, 1}, {0.5f, 1}, {210, -92}, {-10, -12}}, "SHOP", 64.0f);
  shopTitle->color = Color(1.0f, 0.84f, 0.22f, 1.0f);
  Upright(shopTitle->gameObject(), {{0, 1}, {1, 1}, {20, -165}, {-100, -95}});
  GameObject* previewSpot = Rect(engine, "PreviewSpot", shop, {{0.02f, 0.1f}, {0.48f, 0.86f}, {0, 0}, {0, 0}});
  Upright(previewSpot, {{0.1f, 0.47f}, {0.9f, 1.0f}, {0, 80}, {0, -175}});
  Card previewCard;
  FigureSlot(engine, stage, "PreviewFigure", previewCard);
  StageBlock(engine, "Pedestal", previewCard.slot, MeshKind::Cylinder, {0, -0.05f, 0}, {1.4f, 0.05f, 1.4f},
             Color(0.92f, 0.9f, 0.96f, 1.0f));
  menu->previewObject = previewCard.figure;
  auto* figures = stage->AddComponent<ShopFigures>();
  figures->camera = shopCamera;
  figures->figures.push_back({previewCard.slot, previewSpot->GetComponent<UIRect>(), nullptr, 9.0f, 0.62f, true});

  GameObject* frame = Rect(engine, "ShopFrame", shop, {{0.5f, 0.0f}, {1.0f, 1.0f}, {8, 16}, {-16, -182}});
  Upright(frame, {{0, 0}, {1, 0.47f}, {8, 16}, {-8, 0}});
  GameObject* close = ButtonObject(engine, SceneName::CloseShop, shop, At({1.0f, 1.0f}, {64, 64}, {-48, -148}), "X",
                                   Color(0.92f, 0.3f, 0.3f, 1.0f));
  Upright(close, At({1.0f, 1.0f}, {64, 64}, {-50, -130}));
  close->GetComponent<Image>()->sprite = "round";
  Bind(close, m, &Menu::Close);

  menu->Buttoncolors = {Color(0.55f, 0.55f, 0.62f, 1.0f), Color(1.0f)};
  // The tabs share the frame's width, leaving CLOSE its corner; the animal panel comes first,
  // then a shelf a kind.
  const int tabs = 1 + static_cast<int>(std::size(kShelves));
  auto panelBehindTab = [&](const char* caption, const std::string& name, size_t cards, void (Menu::*open)()) {
    const int p = static_cast<int>(menu->Panels.size());
    const float share = 80.0f / tabs;
    GameObject* tab = ButtonObject(engine, SceneName::ShopTabs[p], frame,
                                   {{p / float(tabs), 1.0f}, {(p + 1) / float(tabs), 1.0f}, {5 - share * p, 6},
                                    {-5 - share * (p + 1), 66}},
                                   caption);
    menu->PanelButtons.push_back(tab);
    Bind(tab, m, open);
    Panel3 panel = BuildScrollPanel(engine, frame, name + "Panel", static_cast<int>(cards));
    menu->Panels.push_back(panel.panel);
    menu->ScrollBars.push_back(panel.bar);
    return panel;
  };

  const Panel3 animals = panelBehindTab("ANIMAL", "Animal", kAnimalCount, &Menu::AnimalTypeMenuButton);
  for (int index = 0; index < kAnimalCount; ++index) {
    const size_t i = static_cast<size_t>(index);
    Card card = BuildCard(engine, animals.content, stage, "Animal", index, kAnimalTitles[i], false);
    GameObject* select = ButtonObject(engine, "AnimalSelect" + std::to_string(i), card.preview->parent(),
                                      Across(0.0f, 8, 68, 8), "", kSelectColor);
    menu->atypesTexts.push_back(Label(engine, "AnimalSelectText" + std::to_string(i), select, kFill, "Select", 24.0f));
    select->AddComponent<SelectedLook>()->label = menu->atypesTexts.back();
    Bind(select, m, &Menu::SelectAnimalType, index);
    Bind(card.preview, m, &Menu::SelectAnimalType, index);
    // The animal figures always show their own animal, in its first coat.
    for (int a = 0; a < kAnimalCount; ++a) card.figure->GetChild(static_cast<size_t>(a))->SetActive(a == index);
    figures->figures.push_back({card.slot, card.spot, animals.viewport, 6.0f, 0.9f, false});
  }

  static_assert(std::size(SceneName::ShopTabs) == 1 + std::size(kShelves), "a tab name for every panel");
  for (const ShelfScene& row : kShelves) {
    const std::vector<std::string>& names = row.names(looks);
    const Panel3 panel = panelBehindTab(row.tab, row.cards, names.size(), row.open);
    ShopShelf shelf;
    shelf.kind = row.kind;
    shelf.panel = static_cast<int>(menu->Panels.size()) - 1;
    for (size_t i = 0; i < names.size(); ++i) {
      const int index = static_cast<int>(i);
      Card card = BuildCard(engine, panel.content, stage, row.cards, index, names[i], true);
      figures->figures.push_back({card.slot, card.spot, panel.viewport, 6.0f, row.zoom, false, row.lift});
      shelf.figures.push_back(card.figure);
      shelf.buyButtons.push_back(card.buy);
      shelf.priceTexts.push_back(card.price);
      shelf.selectButtons.push_back(card.select);
      shelf.selectTexts.push_back(card.selectText);
      shelf.previewButtons.push_back(card.preview);
      Bind(card.buy, m, row.buy, index);
      CheerWhenBought(card.buy, card.burst, cheer);
      Bind(card.select, m, row.select, index);
      Bind(card.preview, m, row.preview, index);
    }
    for (size_t a = 0; a < kAnimalCount; ++a) {
      shelf.materials[a] = row.materials(looks, a);
      shelf.prices[a] = t.Get(*row.prices[a]);
    }
    menu->shelves.push_back(std::move(shelf));
  }
  shop->SetActive(false);

  // Beside the shop: the match's coin label filled once at start, and the plain model swap of
  // a small display figure (its button swaps in the fifth of five bunny models).
  holder->AddComponent<MoneySystem>()->moneyText = ui.match.coinText;
  BuildMarket(engine, stage, shop, *holder->AddComponent<MarketController>(), *figures, looks);
}
