#pragma once
// The menu behaviour: the main menu (coin label, the Play button's short countdown, the way
// into the shop) and the whole shop screen: the animal, skin and face panels behind their tabs,
// the preview figure, buying, selecting and trying on. Skins and faces are shelves of one
// shop path over their kinds (menu/shop_kind.h); at scene start the shop binds each shelf's
// controls to the records of its kind's catalogue. Its public operations are bound to buttons in
// the scene and called by nothing else.
#include <array>
#include <string>
#include <vector>

#include "menu/shop_kind.h"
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
  // Any kind's panel: the skin and face operations above are these, for their kind.
  void OpenPanel(const ShopKind& kind);
  void BuyItem(const ShopKind& kind, int index);
  void SelectItem(const ShopKind& kind, int index);
  void PreviewItem(const ShopKind& kind, int index);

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
  std::vector<ShopShelf> shelves;  // one a kind, in tab order after the animal panel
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
  const ShopShelf* Shelf(const ShopKind& kind) const;

 private:
  void LatePlay();
  void PanelAc(int index);
  void ArrangePanel(const ShopKind& kind);
  void ArrangeAnimalSelectPanel();
  void Pre();

  // Start: the catalogue binding, and why it could not be made.
  bool BindCatalogues(std::string& problem);
  bool BindShelf(ShopShelf& shelf, std::string& problem);
  ShopShelf* FindShelf(const ShopKind& kind);
  // The stored selection of `shelf`'s kind for `animal`, item 0 (with a warning) when it names none.
  int StoredItem(const ShopShelf& shelf, int animal) const;
  int StoredAnimal() const;
  // Puts item `index` of `shelf` on `figure`'s `animal`; nothing when there is no such item.
  void Dress(const Handle<GameObject>& figure, int animal, const ShopShelf& shelf, int index) const;

  int currentCharacterIndex = 0;
  Handle<Text> StartTextShadow;
  float countDown = 0.0f;
  bool shouldbestart = false;
  bool bound_ = false;
};
