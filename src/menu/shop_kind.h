#pragma once
// The kinds of item the shop sells, one record each: the catalogue its cards come from, the
// stored keys of ownership and of the selection, and the part of the figure its items dress.
// The shop runs one buy / select / try-on path over these records; a new kind is one record,
// its catalogue (menu/catalogue.h and its asset file) and its shelf in the scene.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "match/stored_keys.h"
#include "menu/catalogue.h"
#include "platform/render/material.h"

struct ShopKind {
  const char* item;  // "skin", as messages name one
  const char* catalogueName;
  ShopCatalogue* (*catalogue)();  // loaded on first call; null when it cannot be read
  // The key storing 1 once `item` is owned, for `animal`: each animal owns its own items, or
  // an item bought is every animal's (the key ignores the animal).
  std::string (*boughtKey)(int animal, int item);
  std::optional<IntKey> (*selectedKey)(int animal);  // the item each animal wears
  size_t part;                                       // the figure's mesh it dresses: 0 body, 1 face
  const ShopKind* cardsAlsoWear;  // the kind whose worn item the cards show with theirs, or null
};

namespace shop_kind {
inline constexpr ShopKind Skins{
    "skin",
    SkinControl::kClassName,
    [] { return static_cast<ShopCatalogue*>(SkinControl::Instance()); },
    [](int animal, int item) { return SkinBoughtKey(animal, item); },
    Stored::CurrentSelectedSkin,
    0,
    nullptr,
};
// Faces are owned by every animal at once, and the face cards wear the animal's own skin.
inline constexpr ShopKind Faces{
    "face",
    FaceControl::kClassName,
    [] { return static_cast<ShopCatalogue*>(FaceControl::Instance()); },
    [](int, int item) { return FaceBoughtKey(item); },
    Stored::CurrentSelectedFace,
    1,
    &Skins,
};
}  // namespace shop_kind

// One kind's shelf in the shop scene: its cards' controls and figures in item order, the
// materials its items put on each animal, and the shop's own prices of its first items (they
// override the catalogue's). The panel is its place among the shop's tabs.
struct ShopShelf {
  const ShopKind* kind = nullptr;
  int panel = 0;
  std::vector<Handle<GameObject>> figures, buyButtons, selectButtons, previewButtons;
  std::vector<Handle<Text>> priceTexts, selectTexts;
  std::array<std::vector<MaterialRef>, Stored::kAnimalCount> materials;  // by animal
  std::array<std::vector<int>, Stored::kAnimalCount> prices;             // by animal
  Handle<ShopCatalogue> catalogue;  // bound at start
};
