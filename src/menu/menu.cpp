#include "menu/menu.h"

#include <cmath>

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

bool IsAnimal(int animal) { return animal >= 0 && animal < kAnimals; }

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
  for (int i = 0; i < kAnimals; ++i) {
    if (GameObject* model = f->GetChild(static_cast<size_t>(i))) model->SetActive(i == shown);
  }
}

// The renderer of a figure's animal part: child 1 of the model, then child 0 (body) or 1 (face).
SkinnedMeshRenderer* Part(const Handle<GameObject>& figure, int animal, size_t part) {
  GameObject* f = figure.get();
  GameObject* model = f && IsAnimal(animal) ? f->GetChild(static_cast<size_t>(animal)) : nullptr;
  GameObject* meshes = model ? model->GetChild(1) : nullptr;
  GameObject* mesh = meshes ? meshes->GetChild(part) : nullptr;
  return mesh ? mesh->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

// A stored item index that names an item, else 0 with a warning; nothing is written back.
int InRange(const IntKey& key, size_t count) {
  const int stored = key.Get();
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
    Debug::LogError("Menu: the shop is closed: " + problem);
    if (GameObject* button = shopButton.get()) {
      if (auto* b = button->GetComponent<Button>()) b->interactable = false;
    }
  }
  countDown = kCountdownStart;
}

// Binds the scene's shop controls and prices into the catalogue records, lists one after the
// other. False, with `problem`, when a catalogue is missing or does not fit the shop: then
// nothing of the shop is reachable and the match plays on.
bool Menu::BindCatalogues(std::string& problem) {
  SkinsMenu = SkinControl::Instance();
  FaceMenu = FaceControl::Instance();
  if (!SkinsMenu || !FaceMenu) {
    const char* name = !SkinsMenu ? SkinControl::kClassName : FaceControl::kClassName;
    const std::string why = Resources::LastError(name);
    problem = why.empty() ? Str("no ", name, " catalogue") : why;
    return false;
  }
  std::vector<Skin>& skinList = skins();
  std::vector<Face>& faceList = faces();
  const size_t skinCount = skinList.size(), faceCount = faceList.size();
  for (const size_t n : {BunnyPrices.size(), CatPrices.size(), BearPrices.size(), BuyButtons.size()}) {
    if (n > skinCount) {
      problem = Str(SkinControl::kClassName, " has ", skinCount, " skins, fewer than the shop's ", n);
      return false;
    }
  }
  if (Prices.size() > faceCount || FBuyButtons.size() > faceCount) {
    problem = Str(FaceControl::kClassName, " has ", faceCount, " faces, fewer than the shop's ",
                  std::max(Prices.size(), FBuyButtons.size()));
    return false;
  }
  for (const auto* list : {&CharacterTypes, &BuyButtons, &SelectButtons, &PreviewButtons}) {
    if (list->size() < skinCount) {
      problem = Str("the shop has ", list->size(), " skin cards for ", skinCount, " skins");
      return false;
    }
  }
  for (const auto* list : {&FCharacterTypes, &FBuyButtons, &FSelectButtons, &FPreviewButtons}) {
    if (list->size() < faceCount) {
      problem = Str("the shop has ", list->size(), " face cards for ", faceCount, " faces");
      return false;
    }
  }
  if (BunnyMaterials.size() < skinCount || CatMaterials.size() < skinCount || BearMaterials.size() < skinCount ||
      FaceMaterials.size() < faceCount) {
    problem = "a skin or face of the catalogues has no material to wear";
    return false;
  }

  for (size_t i = 0; i < BuyButtons.size(); ++i) skinList[i].buyButton = BuyButtons[i];
  for (size_t i = 0; i < PreviewButtons.size(); ++i) skinList[i].previewButton = PreviewButtons[i];
  for (size_t i = 0; i < PriceText.size() && i < skinCount; ++i) skinList[i].priceText = PriceText[i];
  for (size_t i = 0; i < BunnyPrices.size(); ++i) skinList[i].bunnyPrice = BunnyPrices[i];
  for (size_t i = 0; i < CatPrices.size(); ++i) skinList[i].catPrice = CatPrices[i];
  for (size_t i = 0; i < BearPrices.size(); ++i) skinList[i].bearPrice = BearPrices[i];
  for (size_t i = 0; i < SelectText.size() && i < skinCount; ++i) skinList[i].selectText = SelectText[i];
  for (size_t i = 0; i < SelectButtons.size(); ++i) skinList[i].selectButton = SelectButtons[i];
  for (size_t i = 0; i < CharacterTypes.size(); ++i) skinList[i].characterType = CharacterTypes[i];

  for (size_t i = 0; i < FCharacterTypes.size(); ++i) faceList[i].characterType = FCharacterTypes[i];
  for (size_t i = 0; i < FBuyButtons.size(); ++i) faceList[i].buyButton = FBuyButtons[i];
  for (size_t i = 0; i < FPriceText.size() && i < faceCount; ++i) faceList[i].priceText = FPriceText[i];
  for (size_t i = 0; i < Prices.size(); ++i) faceList[i].price = Prices[i];
  for (size_t i = 0; i < FSelectButtons.size(); ++i) faceList[i].selectButton = FSelectButtons[i];
  for (size_t i = 0; i < FSelectText.size() && i < faceCount; ++i) faceList[i].selectText = FSelectText[i];
  for (size_t i = 0; i < FPreviewButtons.size(); ++i) faceList[i].previewButton = FPreviewButtons[i];

  for (size_t i = 0; i < skinCount; ++i) {
    if (PlayerPrefs::GetInt(SkinBoughtKey(currentCharacterIndex, static_cast<int>(i))) == 1) {
      SetActive(skinList[i].buyButton, false);
    }
  }
  for (size_t i = 0; i < faceCount; ++i) {
    if (PlayerPrefs::GetInt(FaceBoughtKey(static_cast<int>(i))) == 1) SetActive(faceList[i].buyButton, false);
  }
  return true;
}

void Menu::Update() {
  SetText(coinText, std::to_string(Stored::Coin.Get()));
  if (!shouldbestart) return;
  countDown -= Time::deltaTime() * 2.0f;
  const int n = static_cast<int>(countDown);  // truncated toward zero: -1 < countDown < 1 reads 0
  SetText(StartText, std::to_string(n));
  if (Text* label = StartText.get()) SetText(StartTextShadow, label->text);
  if (n == 0) {
    SetText(StartText, "Go!");
    if (Text* label = StartText.get()) SetText(StartTextShadow, label->text);
  }
  if (n < 0) {
    LatePlay();
    shouldbestart = false;
    if (Text* label = StartText.get()) {
      if (GameObject* overlay = label->gameObject()->parent()) overlay->SetActive(false);
    }
  }
}

// ---- Main menu ----

void Menu::Play() {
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
  ArrangeAnimalSelectPanel();
  Pre();
  SetActive(mainCam, false);
  SetActive(mainMenu, false);
  SetActive(cam, true);
  SetActive(shopMenu, true);
  if (IsAnimal(currentCharacterIndex)) Preview(StoredSkin(currentCharacterIndex));
  Debug::Log("shop open");
}

void Menu::Close() {
  SetActive(cam, false);
  SetActive(shopMenu, false);
  SetActive(mainCam, true);
  SetActive(mainMenu, true);
  if (GameObject* player = GameObject::FindWithTag("Player")) {
    if (auto* skin = player->GetComponent<PlayerSkin>()) skin->SetSkin();
  }
  SetText(gameCoinText, std::to_string(Stored::Coin.Get()));
  Debug::Log("shop closed");
}

// ---- Tabs ----

void Menu::PanelAc(int index) {
  for (size_t i = 0; i < Panels.size(); ++i) {
    SetActive(Panels[i], false);
    if (i < PanelButtons.size()) SetNormalColor(PanelButtons[i], Buttoncolors[0]);
  }
  if (index >= 0 && static_cast<size_t>(index) < Panels.size()) SetActive(Panels[static_cast<size_t>(index)], true);
  if (index >= 0 && static_cast<size_t>(index) < PanelButtons.size()) {
    SetNormalColor(PanelButtons[static_cast<size_t>(index)], Buttoncolors[1]);
  }
  for (const Handle<Scrollbar>& bar : ScrollBars) {
    if (Scrollbar* b = bar.get()) b->SetValue(1.0f);
  }
}

void Menu::AnimalTypeMenuButton() {
  if (!bound_) return;
  ArrangeAnimalSelectPanel();
  Pre();
}

void Menu::SkinMenuButton() {
  if (!bound_) return;
  ArrangeSkinPanel();
  Pre();
}

void Menu::FaceMenuButton() {
  if (!bound_) return;
  ArrangFacePanel();
  Pre();
}

// ---- Skins ----

void Menu::Buy(int index) {
  std::vector<Skin>& list = skins();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  Skin& skin = list[static_cast<size_t>(index)];
  coinCount = Stored::Coin.Get();
  if (IsAnimal(currentCharacterIndex)) price = SkinPrice(skin, currentCharacterIndex);
  // Prices are never negative: the balance cannot go below 0. Coins, ownership and selection
  // are stored together or not at all, and the panel shows the purchase only once stored.
  if (coinCount >= price) {
    PrefsTransaction purchase;
    Stored::Coin.Set(coinCount - price);
    PlayerPrefs::SetInt(SkinBoughtKey(currentCharacterIndex, index), 1);
    if (IsAnimal(currentCharacterIndex)) Stored::CurrentSelectedSkin(currentCharacterIndex)->Set(index);
    if (purchase.Commit()) {
      coinCount -= price;
      SetActive(skin.buyButton, false);
      SetText(skin.selectText, "Selected");
      if (IsAnimal(currentCharacterIndex)) Preview(StoredSkin(currentCharacterIndex));
    }
  }
  ArrangeSkinPanel();
}

void Menu::SelectSkin(int index) {
  std::vector<Skin>& list = skins();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  SetText(list[static_cast<size_t>(index)].selectText, "Selected");
  if (IsAnimal(currentCharacterIndex)) Stored::CurrentSelectedSkin(currentCharacterIndex)->Set(index);
  ArrangeSkinPanel();
  Preview(index);
}

void Menu::Preview(int index) {
  ShowAnimal(previewObject, currentCharacterIndex);
  if (!IsAnimal(currentCharacterIndex)) return;
  DressBody(previewObject, currentCharacterIndex, MaterialAt(SkinMaterials(currentCharacterIndex), index));
  DressFace(previewObject, currentCharacterIndex, MaterialAt(FaceMaterials, StoredFace(currentCharacterIndex)));
}

void Menu::ArrangeSkinPanel() {
  PanelAc(1);
  std::vector<Skin>& list = skins();
  const int animal = currentCharacterIndex;
  for (const Skin& skin : list) ShowAnimal(skin.characterType, -1);
  for (size_t j = 0; j < list.size(); ++j) {
    ShowAnimal(list[j].characterType, animal);
    if (IsAnimal(animal)) DressBody(list[j].characterType, animal, MaterialAt(SkinMaterials(animal), static_cast<int>(j)));
  }
  for (size_t k = 0; k < list.size(); ++k) {
    SetActive(list[k].buyButton, PlayerPrefs::GetInt(SkinBoughtKey(animal, static_cast<int>(k))) != 1);
  }
  if (!list.empty()) SetActive(list[0].buyButton, false);
  if (!IsAnimal(animal)) return;
  for (const Skin& skin : list) SetText(skin.priceText, std::to_string(SkinPrice(skin, animal)));
  const int selected = StoredSkin(animal);
  for (size_t k = 0; k < list.size(); ++k) {
    SetText(list[k].selectText, static_cast<int>(k) == selected ? "Selected" : "Select");
  }
}

// ---- Faces ----

void Menu::BuyFace(int index) {
  std::vector<Face>& list = faces();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  Face& face = list[static_cast<size_t>(index)];
  coinCount = Stored::Coin.Get();
  price = face.price;
  if (coinCount >= price) {
    PrefsTransaction purchase;
    Stored::Coin.Set(coinCount - price);
    PlayerPrefs::SetInt(FaceBoughtKey(index), 1);
    if (IsAnimal(currentCharacterIndex)) Stored::CurrentSelectedFace(currentCharacterIndex)->Set(index);
    if (purchase.Commit()) {
      coinCount -= price;
      SetActive(face.buyButton, false);
      SetText(face.selectText, "Selected");
      PreviewFace(index);
    }
  }
  ArrangFacePanel();
}

void Menu::SelectFace(int index) {
  std::vector<Face>& list = faces();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  SetText(list[static_cast<size_t>(index)].selectText, "Selected");
  if (IsAnimal(currentCharacterIndex)) Stored::CurrentSelectedFace(currentCharacterIndex)->Set(index);
  ArrangFacePanel();
  PreviewFace(index);
}

void Menu::PreviewFace(int index) {
  ShowAnimal(previewObject, currentCharacterIndex);
  if (IsAnimal(currentCharacterIndex)) Preview(StoredSkin(currentCharacterIndex));
  DressFace(previewObject, currentCharacterIndex, MaterialAt(FaceMaterials, index));
}

void Menu::ArrangFacePanel() {
  PanelAc(2);
  std::vector<Face>& list = faces();
  const int animal = currentCharacterIndex;
  for (const Face& face : list) ShowAnimal(face.characterType, -1);
  for (size_t i = 0; i < list.size(); ++i) {
    ShowAnimal(list[i].characterType, animal);
    DressFace(list[i].characterType, animal, MaterialAt(FaceMaterials, static_cast<int>(i)));
  }
  currentBunnySkin = StoredSkin(0);
  currentCatSkin = StoredSkin(1);
  currentBearSkin = StoredSkin(2);
  if (IsAnimal(animal)) {
    const int skin = animal == 0 ? currentBunnySkin : animal == 1 ? currentCatSkin : currentBearSkin;
    for (const Face& face : list) DressBody(face.characterType, animal, MaterialAt(SkinMaterials(animal), skin));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (PlayerPrefs::GetInt(FaceBoughtKey(static_cast<int>(i))) == 1) SetActive(list[i].buyButton, false);
  }
  if (!list.empty()) SetActive(list[0].buyButton, false);
  for (const Face& face : list) SetText(face.priceText, std::to_string(face.price));
  if (!IsAnimal(animal)) return;
  const int selected = StoredFace(animal);
  for (size_t i = 0; i < list.size(); ++i) {
    SetText(list[i].selectText, static_cast<int>(i) == selected ? "Selected" : "Select");
  }
}

// ---- Animal ----

void Menu::SelectAnimalType(int index) {
  if (!IsAnimal(index)) return;
  PrefsTransaction choice;  // the animal and its copy, stored as one; unstored, nothing changes
  Stored::AnimalType.Set(index);
  Stored::AnimalAvatar.Set(index);
  if (!choice.Commit()) return;
  currentCharacterIndex = index;
  if (GameObject* player = GameObject::Find(SceneName::Player)) {
    if (auto* skin = player->GetComponent<PlayerSkin>()) skin->SetSkin();
  }
  GameObject* player = GameObject::Find(SceneName::Player);
  GameObject* gm = GameObject::Find(SceneName::GameManager);
  auto* animator = player ? player->GetComponent<Animator>() : nullptr;
  const auto* holder = gm ? gm->GetComponent<PlayerManager>() : nullptr;
  if (animator && holder && static_cast<size_t>(currentCharacterIndex) < holder->playerAvatars.size()) {
    animator->SetAvatar(holder->playerAvatars[static_cast<size_t>(currentCharacterIndex)]);
  }
  for (const Handle<Text>& label : atypesTexts) SetText(label, "Select");
  if (Text* label = At(atypesTexts, static_cast<size_t>(index))) label->text = "Selected";
  Preview(StoredSkin(currentCharacterIndex));
}

void Menu::ArrangeAnimalSelectPanel() {
  PanelAc(0);
  for (const Handle<Text>& label : atypesTexts) SetText(label, "Select");
  currentCharacterIndex = StoredAnimal();
  if (Text* label = At(atypesTexts, static_cast<size_t>(currentCharacterIndex))) label->text = "Selected";
}

// Dresses the preview figure with the current animal's stored skin and face, undoing a preview.
void Menu::Pre() {
  if (!IsAnimal(currentCharacterIndex)) return;
  DressBody(previewObject, currentCharacterIndex,
            MaterialAt(SkinMaterials(currentCharacterIndex), StoredSkin(currentCharacterIndex)));
  DressFace(previewObject, currentCharacterIndex, MaterialAt(FaceMaterials, StoredFace(currentCharacterIndex)));
}

// ---- Helpers ----

int Menu::StoredSkin(int animal) const {
  const auto key = Stored::CurrentSelectedSkin(animal);
  return key ? InRange(*key, skins().size()) : 0;
}

int Menu::StoredFace(int animal) const {
  const auto key = Stored::CurrentSelectedFace(animal);
  return key ? InRange(*key, faces().size()) : 0;
}

int Menu::StoredAnimal() const { return InRange(Stored::AnimalType, kAnimals); }

const std::vector<MaterialRef>& Menu::SkinMaterials(int animal) const {
  static const std::vector<MaterialRef> kNone;
  switch (animal) {
    case 0: return BunnyMaterials;
    case 1: return CatMaterials;
    case 2: return BearMaterials;
    default: return kNone;
  }
}

void Menu::DressBody(const Handle<GameObject>& figure, int animal, const MaterialRef& material) const {
  if (SkinnedMeshRenderer* body = Part(figure, animal, 0); body && material) body->SetSharedMaterial(material);
}

void Menu::DressFace(const Handle<GameObject>& figure, int animal, const MaterialRef& material) const {
  if (SkinnedMeshRenderer* face = Part(figure, animal, 1); face && material) face->SetSharedMaterial(material);
}

int Menu::SkinPrice(const Skin& skin, int animal) const {
  return animal == 0 ? skin.bunnyPrice : animal == 1 ? skin.catPrice : skin.bearPrice;
}

std::vector<Skin>& Menu::skins() const {
  static std::vector<Skin> none;
  SkinControl* asset = SkinsMenu.get();
  return asset ? asset->Skins : (none.clear(), none);
}

std::vector<Face>& Menu::faces() const {
  static std::vector<Face> none;
  FaceControl* asset = FaceMenu.get();
  return asset ? asset->Faces : (none.clear(), none);
}
