/*
 * Runs the start countdown and a shop whose operations work on the animal in
 * currentCharacterIndex. Start ties the shelves' controls to the catalogue records, and the shop
 * and its tabs do not open unless that succeeded. Buying and selecting write the stored values
 * first; ArrangePanel then rebuilds the cards from the store, so labels and buttons follow what is
 * stored. PreviewItem and Pre dress the one preview figure through Dress, the first with an item
 * being tried on, the second with the stored choices.
 */
#include "menu/menu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_transaction.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/joystick.h"
#include "player/player_controller.h"
#include "player/player_manager.h"
#include "player/player_skin.h"

namespace {
constexpr int kAnimals = Stored::kAnimalCount;  // 0 bunny, 1 cat, 2 bear
constexpr float kCountdownStart = 3.9f;

// Tested before an animal becomes an index: a negative int cast to size_t would turn into a huge
// one.
bool IsAnimal(int animal) { return animal >= 0 && animal < kAnimals; }

// Null both for a position past the end and for an empty handle, so callers need one test.
template <class T>
T* At(const std::vector<Handle<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void SetText(const Handle<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

void SetActive(const Handle<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// Shows child `shown` of `figure` (an animal among the bunny, cat and bear) and hides the others.
void ShowAnimal(const Handle<GameObject>& figure, int shown) {
  GameObject* f = figure.get();
  if (!f) return;
  // A `shown` that matches no child, such as -1, hides all three.
  for (int i = 0; i < kAnimals; ++i) {
    if (GameObject* model = f->GetChild(static_cast<size_t>(i))) model->SetActive(i == shown);
  }
}

// The renderer of a figure's animal part: child 1 of the model, then child 0 (body) or 1 (face).
SkinnedMeshRenderer* Part(const Handle<GameObject>& figure, int animal, size_t part) {
  GameObject* f = figure.get();
  // The first missing level of the hierarchy makes the later ones null, so a figure built
  // differently gives null.
  GameObject* model = f && IsAnimal(animal) ? f->GetChild(static_cast<size_t>(animal)) : nullptr;
  GameObject* meshes = model ? model->GetChild(1) : nullptr;
  GameObject* mesh = meshes ? meshes->GetChild(part) : nullptr;
  return mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

// A stored item index that names an item, else 0 with a warning; nothing is written back.
int InRange(const IntKey& key, size_t count) {
  const int stored = key.Get();
  // With a count of 0 even a stored 0 fails, and the 0 returned names nothing, so users of the
  // result still have to check it against their own list.
  if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
  Debug::LogWarning(Str("Menu: stored ", key.name, " ", stored, " names no item among ", count, "; showing item 0"));
  return 0;
}

MaterialRef MaterialAt(const std::vector<MaterialRef>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

void SetNormalColor(const Handle<GameObject>& tab, const Color& color) {
  GameObject* object = tab.get();
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) return;
  // The block is copied, changed and assigned back, which keeps the button's other state colours.
  ColorBlock colors = button->colors;
  colors.normalColor = color;
  button->colors = colors;
}
}  // namespace

// ---- Start and frame ----

void Menu::Start() {
  std::string problem;
  bound_ = BindCatalogues(problem);
  if (!bound_) {
    Log::WriteOnce(LogLevel::Error, "the shop is closed: " + problem);
    if (GameObject* button = shopButton.get()) {
      if (auto* b = button->GetComponent<Button>()) b->interactable = false;
    }
  }
  // Set whether or not the shop could be bound, since the match can start without it.
  countDown = kCountdownStart;
}

// Binds each shelf's controls and prices into its catalogue's records. False, with `problem`,
// when a catalogue is missing or does not fit the shop: then nothing of the shop is reachable
// and the match plays on.
bool Menu::BindCatalogues(std::string& problem) {
  // A first pass finds the catalogues before any record is written, so a missing one stops the
  // binding before it touches the others.
  for (ShopShelf& shelf : shelves) {
    shelf.catalogue = shelf.kind->catalogue();
    if (!shelf.catalogue) {
      const std::string why = Resources::LastError(shelf.kind->catalogueName);
      problem = why.empty() ? Str("no ", shelf.kind->catalogueName, " catalogue") : why;
      return false;
    }
  }
  for (ShopShelf& shelf : shelves) {
    if (!BindShelf(shelf, problem)) return false;
  }
  return true;
}

bool Menu::BindShelf(ShopShelf& shelf, std::string& problem) {
  const ShopKind& kind = *shelf.kind;
  ShopCatalogue& catalogue = *shelf.catalogue;
  const size_t count = catalogue.size();
  // The catalogue must cover the longest of the buy button and price lists: with 10 buttons and a
  // price list of 12, wanted is 12 and a catalogue of 11 is refused.
  size_t wanted = shelf.buyButtons.size();
  for (const std::vector<int>& prices : shelf.prices) wanted = std::max(wanted, prices.size());
  if (wanted > count) {
    problem =
        Str(Resources::PathOf(kind.catalogueName), " has ", count, " ", kind.item, "s, fewer than the shop's ", wanted);
    return false;
  }
  // The opposite check: a card list may not be shorter than the catalogue. Since the buy buttons
  // are tested both ways, their number must equal the catalogue's exactly; the other lists may run
  // longer and their extra entries stay unused.
  for (const auto* list : {&shelf.figures, &shelf.buyButtons, &shelf.selectButtons, &shelf.previewButtons}) {
    if (list->size() < count) {
      problem = Str("the shop has ", list->size(), " ", kind.item, " cards for ", count, " ", kind.item, "s");
      return false;
    }
  }
  for (const std::vector<MaterialRef>& materials : shelf.materials) {
    if (materials.size() < count) {
      problem = Str("a ", kind.item, " of ", Resources::PathOf(kind.catalogueName), " has no material to wear");
      return false;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    ShopItem& item = catalogue.at(i);
    item.characterType = shelf.figures[i];
    item.buyButton = shelf.buyButtons[i];
    item.selectButton = shelf.selectButtons[i];
    item.previewButton = shelf.previewButtons[i];
    // The two text lists were not measured above, so they may be short; an item without a text
    // here keeps what its record holds.
    if (i < shelf.priceTexts.size()) item.priceText = shelf.priceTexts[i];
    if (i < shelf.selectTexts.size()) item.selectText = shelf.selectTexts[i];
    // `a` is the animal, as each animal has its own price list. A list that ends early leaves the
    // record's own price in place.
    for (size_t a = 0; a < shelf.prices.size(); ++a) {
      if (i < shelf.prices[a].size()) item.prices[a] = shelf.prices[a][i];
    }
    // Ownership is stored per animal. This hides the buttons for the animal current at start;
    // ArrangePanel sets them again for whichever animal is current then.
    if (PlayerPrefs::GetInt(kind.boughtKey(currentCharacterIndex, static_cast<int>(i))) == 1) {
      SetActive(item.buyButton, false);
    }
  }
  return true;
}

void Menu::Update() {
  SetText(coinText, std::to_string(Stored::Coin.Get()));
  if (!shouldbestart) return;
  // Runs at two counts a second. From 3.9 the label reads 3 for 0.45 s, then 2 and 1 for half a
  // second each, then "Go!" for a full second while the value goes from 1 to -1; play begins after
  // about 2.45 s.
  countDown -= Time::deltaTime() * 2.0f;
  const int n = static_cast<int>(countDown);  // truncated toward zero: -1 < countDown < 1 reads 0
  SetText(StartText, std::to_string(n));
  // The shadow is a separate label and has to be given the same text after each change.
  if (Text* label = StartText.get()) SetText(StartTextShadow, label->text);
  if (n == 0) {
    SetText(StartText, "Go!");
    if (Text* label = StartText.get()) SetText(StartTextShadow, label->text);
  }
  if (n < 0) {
    LatePlay();
    // Clearing the flag makes LatePlay run once per countdown, as Update returns early from the
    // next frame on.
    shouldbestart = false;
    if (Text* label = StartText.get()) {
      if (GameObject* overlay = label->gameObject()->parent()) overlay->SetActive(false);
    }
  }
}

// ---- Main menu ----

void Menu::Play() {
  // The overlay is the label's parent and the shadow text its child 0, so both depend on that
  // layout in the scene. If either is missing, the countdown still runs without it.
  Text* label = StartText.get();
  GameObject* overlay = label ? label->gameObject()->parent() : nullptr;
  GameObject* shadow = overlay ? overlay->GetChild(0) : nullptr;
  StartTextShadow = shadow ? shadow->GetComponent<Text>() : nullptr;
  shouldbestart = true;
  if (overlay) overlay->SetActive(true);
}

// The countdown is over: the camera's animator takes root motion and the joystick shows. The
// single-behaviour player holds the joystick; the drag-steered build has none of its own, so its
// holder on "GameManager" keeps it.
void Menu::LatePlay() {
  if (GameObject* camera = GameObject::FindWithTag("MainCamera")) {
    if (auto* animator = camera->GetComponent<Animator>()) animator->applyRootMotion = true;
  }
  Joystick* joystick = nullptr;
  if (GameObject* player = GameObject::FindWithTag("Player")) {
    if (auto* controller = player->GetComponent<PlayerController>()) joystick = controller->variableJoystick.get();
  }
  if (!joystick) {
    GameObject* gm = GameObject::Find(SceneName::GameManager);
    const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
    if (holder) joystick = holder->joystick.get();
  }
  if (joystick) joystick->gameObject()->SetActive(true);
}

void Menu::Shop() {
  if (!bound_) return;
  // Must come first: it reloads currentCharacterIndex from the store, and Pre and Preview below
  // dress that animal.
  ArrangeAnimalSelectPanel();
  Pre();
  SetActive(mainCam, false);
  SetActive(mainMenu, false);
  SetActive(cam, true);
  SetActive(shopMenu, true);
  // Pre changes materials but not which model is visible; Preview also shows the current animal's
  // model and hides the other two.
  if (const ShopShelf* skins = Shelf(shop_kind::Skins); skins && IsAnimal(currentCharacterIndex)) {
    Preview(StoredItem(*skins, currentCharacterIndex));
  }
  Debug::Log("shop open");
}

void Menu::Close() {
  SetActive(cam, false);
  SetActive(shopMenu, false);
  SetActive(mainCam, true);
  SetActive(mainMenu, true);
  if (GameObject* player = GameObject::FindWithTag("Player")) {
    // Selecting a skin or face in the shop stores the choice and dresses the shop's figures only,
    // so the player is told to refresh its skin here.
    if (auto* skin = player->GetComponent<PlayerSkin>()) skin->SetSkin();
  }
  // Update keeps coinText current but not this label, so coins spent in the shop are brought over
  // on closing.
  SetText(gameCoinText, std::to_string(Stored::Coin.Get()));
  Debug::Log("shop closed");
}

// ---- Tabs ----

void Menu::PanelAc(int index) {
  // Everything is closed before one panel opens, so an index outside the list leaves no panel
  // showing. Panels and tab buttons are paired by position.
  for (size_t i = 0; i < Panels.size(); ++i) {
    SetActive(Panels[i], false);
    if (i < PanelButtons.size()) SetNormalColor(PanelButtons[i], Buttoncolors[0]);
  }
  if (index >= 0 && static_cast<size_t>(index) < Panels.size()) SetActive(Panels[static_cast<size_t>(index)], true);
  if (index >= 0 && static_cast<size_t>(index) < PanelButtons.size()) {
    SetNormalColor(PanelButtons[static_cast<size_t>(index)], Buttoncolors[1]);
  }
  // ArrangePanel comes through here too, so the bars also return to 1 after a purchase or a
  // selection, not just after a change of tab.
  for (const Handle<Scrollbar>& bar : ScrollBars) {
    if (Scrollbar* b = bar.get()) b->SetValue(1.0f);
  }
}

void Menu::AnimalTypeMenuButton() {
  if (!bound_) return;
  ArrangeAnimalSelectPanel();
  Pre();
}

void Menu::SkinMenuButton() { OpenPanel(shop_kind::Skins); }
void Menu::FaceMenuButton() { OpenPanel(shop_kind::Faces); }

// ArrangePanel opens the panel and fills its cards; Pre then takes off anything tried on under
// another tab.
void Menu::OpenPanel(const ShopKind& kind) {
  if (!bound_) return;
  ArrangePanel(kind);
  Pre();
}

// ---- Skins and faces ----

void Menu::Buy(int index) { BuyItem(shop_kind::Skins, index); }
void Menu::SelectSkin(int index) { SelectItem(shop_kind::Skins, index); }
void Menu::Preview(int index) { PreviewItem(shop_kind::Skins, index); }
void Menu::BuyFace(int index) { BuyItem(shop_kind::Faces, index); }
void Menu::SelectFace(int index) { SelectItem(shop_kind::Faces, index); }
void Menu::PreviewFace(int index) { PreviewItem(shop_kind::Faces, index); }

void Menu::BuyItem(const ShopKind& kind, int index) {
  ShopShelf* shelf = FindShelf(kind);
  ShopCatalogue* catalogue = shelf ? shelf->catalogue.get() : nullptr;
  const int animal = currentCharacterIndex;
  // Both indexes are checked before use: `index` picks the record and `animal` the price within
  // it.
  if (!catalogue || index < 0 || static_cast<size_t>(index) >= catalogue->size() || !IsAnimal(animal)) return;
  ShopItem& item = catalogue->at(static_cast<size_t>(index));
  const int coins = Stored::Coin.Get();
  const int price = item.prices[static_cast<size_t>(animal)];
  // Prices are never negative: the balance cannot go below 0. Coins, ownership and selection
  // are stored together or not at all, and the panel shows the purchase only once stored.
  if (coins >= price) {
    PrefsTransaction purchase;
    Stored::Coin.Set(coins - price);
    PlayerPrefs::SetInt(kind.boughtKey(animal, index), 1);
    // A purchase also selects the item. The key is optional, and without one the item is still
    // bought.
    if (const auto selected = kind.selectedKey(animal)) selected->Set(index);
    if (purchase.Commit()) {
      SetActive(item.buyButton, false);
      SetText(item.selectText, "Selected");
      PreviewItem(kind, index);
    }
  }
  // Runs after a refused or unstored purchase as well. After a stored one it also takes "Selected"
  // off the item chosen before, whose label has not been touched yet.
  ArrangePanel(kind);
}

void Menu::SelectItem(const ShopKind& kind, int index) {
  ShopShelf* shelf = FindShelf(kind);
  ShopCatalogue* catalogue = shelf ? shelf->catalogue.get() : nullptr;
  if (!catalogue || index < 0 || static_cast<size_t>(index) >= catalogue->size()) return;
  SetText(catalogue->at(static_cast<size_t>(index)).selectText, "Selected");
  // Stored before ArrangePanel, which reads the selection back to decide which label says
  // "Selected" and resets the others.
  if (const auto selected = kind.selectedKey(currentCharacterIndex)) selected->Set(index);
  ArrangePanel(kind);
  PreviewItem(kind, index);
}

// The preview figure tries item `index` of `kind` on, with what the animal wears of the others.
void Menu::PreviewItem(const ShopKind& kind, int index) {
  const int animal = currentCharacterIndex;
  // Comes before the range check, so an animal out of range leaves the figure with no model
  // showing.
  ShowAnimal(previewObject, animal);
  if (!IsAnimal(animal)) return;
  for (const ShopShelf& shelf : shelves) {
    Dress(previewObject, animal, shelf, shelf.kind == &kind ? index : StoredItem(shelf, animal));
  }
}

void Menu::ArrangePanel(const ShopKind& kind) {
  ShopShelf* shelf = FindShelf(kind);
  ShopCatalogue* catalogue = shelf ? shelf->catalogue.get() : nullptr;
  if (!catalogue) return;
  PanelAc(shelf->panel);
  const int animal = currentCharacterIndex;
  const size_t count = catalogue->size();
  for (size_t i = 0; i < count; ++i) ShowAnimal(catalogue->at(i).characterType, -1);
  for (size_t i = 0; i < count; ++i) {
    ShowAnimal(catalogue->at(i).characterType, animal);
    Dress(catalogue->at(i).characterType, animal, *shelf, static_cast<int>(i));
  }
  // Some kinds' cards also wear the current choice of another kind, so that a card shows the item
  // together with what the animal already has on.
  if (const ShopShelf* worn = kind.cardsAlsoWear ? Shelf(*kind.cardsAlsoWear) : nullptr; worn && IsAnimal(animal)) {
    // Read once outside the loop, so a stored index out of range logs one warning and not one per
    // card.
    const int wornItem = StoredItem(*worn, animal);
    for (size_t i = 0; i < count; ++i) Dress(catalogue->at(i).characterType, animal, *worn, wornItem);
  }
  for (size_t i = 0; i < count; ++i) {
    // Only a stored 1 counts as bought; any other value leaves the item for sale.
    SetActive(catalogue->at(i).buyButton, PlayerPrefs::GetInt(kind.boughtKey(animal, static_cast<int>(i))) != 1);
  }
  // Item 0 is not for sale whatever the store says. It is also the item InRange falls back to, so
  // the fallback needs no purchase.
  if (count > 0) SetActive(catalogue->at(0).buyButton, false);
  // Prices and the stored selection are looked up by animal, so without a valid one the cards stop
  // here.
  if (!IsAnimal(animal)) return;
  for (size_t i = 0; i < count; ++i) {
    ShopItem& item = catalogue->at(i);
    SetText(item.priceText, std::to_string(item.prices[static_cast<size_t>(animal)]));
  }
  const int selected = StoredItem(*shelf, animal);
  for (size_t i = 0; i < count; ++i) {
    SetText(catalogue->at(i).selectText, static_cast<int>(i) == selected ? "Selected" : "Select");
  }
}

// ---- Animal ----

void Menu::SelectAnimalType(int index) {
  if (!IsAnimal(index)) return;
  PrefsTransaction choice;  // the animal and its copy, stored as one; unstored, nothing changes
  Stored::AnimalType.Set(index);
  Stored::AnimalAvatar.Set(index);
  if (!choice.Commit()) return;
  // Set only after the commit, and before the preview below, which reads it to choose the model
  // and its stored items.
  currentCharacterIndex = index;
  if (GameObject* player = GameObject::Find(SceneName::Player)) {
    if (auto* skin = player->GetComponent<PlayerSkin>()) skin->SetSkin();
  }
  GameObject* player = GameObject::Find(SceneName::Player);
  GameObject* gm = GameObject::Find(SceneName::GameManager);
  auto* animator = player ? player->GetComponent<Animator>() : nullptr;
  const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  // The avatar list belongs to another object and may be shorter than the animals; the player then
  // keeps its present avatar.
  if (animator && holder && static_cast<size_t>(currentCharacterIndex) < holder->playerAvatars.size()) {
    animator->SetAvatar(holder->playerAvatars[static_cast<size_t>(currentCharacterIndex)]);
  }
  for (const Handle<Text>& label : atypesTexts) SetText(label, "Select");
  if (Text* label = At(atypesTexts, static_cast<size_t>(index))) label->text = "Selected";
  // Going through Preview switches the figure to the new animal's model and dresses it in that
  // animal's own stored items.
  if (const ShopShelf* skins = Shelf(shop_kind::Skins)) Preview(StoredItem(*skins, currentCharacterIndex));
}

void Menu::ArrangeAnimalSelectPanel() {
  // Panel 0 is the animal panel; the shelves carry their own panel index.
  PanelAc(0);
  for (const Handle<Text>& label : atypesTexts) SetText(label, "Select");
  // Brings the member back in line with the store. The result lies between 0 and 2, because a
  // stored value outside that range reads as 0.
  currentCharacterIndex = StoredAnimal();
  if (Text* label = At(atypesTexts, static_cast<size_t>(currentCharacterIndex))) label->text = "Selected";
}

// Dresses the preview figure with what the current animal wears, undoing a preview.
void Menu::Pre() {
  if (!IsAnimal(currentCharacterIndex)) return;
  for (const ShopShelf& shelf : shelves) {
    Dress(previewObject, currentCharacterIndex, shelf, StoredItem(shelf, currentCharacterIndex));
  }
}

// ---- Helpers ----

const ShopShelf* Menu::Shelf(const ShopKind& kind) const {
  // Kinds are matched by address, so `kind` must be the very object the shelf points to; an equal
  // copy would find nothing.
  for (const ShopShelf& shelf : shelves) {
    if (shelf.kind == &kind) return &shelf;
  }
  return nullptr;
}

// Reuses the const search. Casting const away is valid here because this method is not const, so
// the shelves it reaches are not const either.
ShopShelf* Menu::FindShelf(const ShopKind& kind) { return const_cast<ShopShelf*>(std::as_const(*this).Shelf(kind)); }

int Menu::StoredItem(const ShopShelf& shelf, int animal) const {
  const auto key = shelf.kind->selectedKey(animal);
  const ShopCatalogue* catalogue = shelf.catalogue.get();
  // A kind without a key for this animal gives 0 quietly; a missing catalogue counts as 0 items
  // and gives 0 with a warning.
  return key ? InRange(*key, catalogue ? catalogue->size() : 0) : 0;
}

int Menu::StoredAnimal() const { return InRange(Stored::AnimalType, kAnimals); }

void Menu::Dress(const Handle<GameObject>& figure, int animal, const ShopShelf& shelf, int index) const {
  if (!IsAnimal(animal)) return;
  const MaterialRef material = MaterialAt(shelf.materials[static_cast<size_t>(animal)], index);
  // A missing part or material leaves the figure wearing what it had, so a bad index does not
  // strip it.
  if (SkinnedMeshRenderer* part = Part(figure, animal, shelf.kind->part); part && material) {
    part->SetSharedMaterial(material);
  }
}
