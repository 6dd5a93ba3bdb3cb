#pragma once
// The menu behaviour: the main menu (coin label, the Play button's short countdown, the way
// into the shop) and the whole shop screen: the animal, skin and face panels behind their tabs,
// the preview figure, buying, selecting and trying on. At scene start it binds the shop's
// controls to the records of the skin and face catalogues. Its public operations are bound to
// buttons in the scene and called by nothing else.
#include <array>
#include <string>
#include <vector>

#include "menu/catalogue.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class Menu final : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  // Main menu.
  void Play();
  void Shop();
  void Close();
  // Shop tabs.
  void AnimalTypeMenuButton();
  void SkinMenuButton();
  void FaceMenuButton();
  // Skin panel.
  void Buy(int index);
  void SelectSkin(int index);
  void Preview(int index);
  // Face panel.
  void BuyFace(int index);
  void SelectFace(int index);
  void PreviewFace(int index);
  // Animal panel.
  void SelectAnimalType(int index);

  // Scene references and values, in the game's order.
  Handle<GameObject> cam;
  Handle<GameObject> mainCam;
  Handle<GameObject> mainMenu;
  Handle<GameObject> shopMenu;
  Handle<Text> coinText;
  Handle<Text> gameCoinText;
  Handle<GameObject> previewObject;
  std::vector<Handle<GameObject>> Panels;
  std::vector<Handle<Text>> atypesTexts;
  std::vector<MaterialRef> BunnyMaterials, CatMaterials, BearMaterials;
  std::vector<MaterialRef> FaceMaterials;
  Handle<SkinControl> SkinsMenu;  // the catalogue whose own list of skins the shop works on, bound at start
  std::vector<Handle<GameObject>> CharacterTypes, BuyButtons;
  std::vector<Handle<Text>> PriceText;
  std::vector<Handle<GameObject>> SelectButtons;
  std::vector<Handle<Text>> SelectText;
  std::vector<Handle<GameObject>> PreviewButtons;
  std::vector<int> BunnyPrices, CatPrices, BearPrices;
  Handle<FaceControl> FaceMenu;  // the catalogue whose own list of faces the shop works on, bound at start
  std::vector<Handle<GameObject>> FCharacterTypes, FBuyButtons;
  std::vector<Handle<Text>> FPriceText;
  std::vector<Handle<GameObject>> FSelectButtons;
  std::vector<Handle<Text>> FSelectText;
  std::vector<Handle<GameObject>> FPreviewButtons;
  std::vector<int> Prices;
  std::array<Color, 2> Buttoncolors{Color(1.0f), Color(1.0f)};  // [0] hidden panel's tab, [1] shown
  std::vector<Handle<GameObject>> PanelButtons;
  std::vector<Handle<Scrollbar>> ScrollBars;
  Handle<Text> StartText;
  // The main menu's shop button: closed, with the reason on the log, when the catalogues
  // cannot serve the shop.
  Handle<GameObject> shopButton;

  // Run-time state (read by tests and tools).
  int currentCharacter() const { return currentCharacterIndex; }
  float countdown() const { return countDown; }
  bool counting() const { return shouldbestart; }
  bool shopOpen() const { return bound_; }  // the catalogues are bound and the shop can open

 private:
  void LatePlay();
  void PanelAc(int index);
  void ArrangeSkinPanel();
  void ArrangFacePanel();
  void ArrangeAnimalSelectPanel();
  void Pre();

  // Start: the catalogue binding, and why it could not be made.
  bool BindCatalogues(std::string& problem);
  // The stored selection of the current animal, item 0 (with a warning) when it names none.
  int StoredSkin(int animal) const;
  int StoredFace(int animal) const;
  int StoredAnimal() const;
  const std::vector<MaterialRef>& SkinMaterials(int animal) const;
  void DressBody(const Handle<GameObject>& figure, int animal, const MaterialRef& material) const;
  void DressFace(const Handle<GameObject>& figure, int animal, const MaterialRef& material) const;
  int SkinPrice(const Skin& skin, int animal) const;
  // The bound lists; empty when the catalogue is gone.
  std::vector<Skin>& skins() const;
  std::vector<Face>& faces() const;

  int coinCount = 0;
  int currentCharacterIndex = 0;
  int price = 0;
  int currentBunnySkin = 0, currentCatSkin = 0, currentBearSkin = 0;
  Handle<Text> StartTextShadow;
  float countDown = 0.0f;
  bool shouldbestart = false;
  bool bound_ = false;
};
