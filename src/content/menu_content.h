#pragma once
// The main menu and the shop: the home screen over the start platform (title, Play, Shop, the
// gift, the coin balance, a place for the upgrades panel), the Play button's own countdown, the
// shop screen with its camera, stage and preview figure, the three panels of item cards behind
// their tabs, and the Menu behaviour that drives them, bound to every button.
#include "content/character_content.h"
#include "content/ui_content.h"
#include "platform/core/engine.h"

// Names of the menu's controls and places, for tools, tests and the panels others add.
inline constexpr const char* kShopButton = "ShopButton";
inline constexpr const char* kCloseShopButton = "CloseShop";
inline constexpr const char* kMenuHome = "MenuHome";            // title and home buttons, hidden at Play
inline constexpr const char* kUpgradesAnchor = "UpgradesAnchor";  // the upgrades panel goes under it
inline constexpr const char* kShopMenu = "ShopMenu";
// Tab, card and button names: "AnimalTab", "SkinsTab", "FacesTab"; "SkinBuy3", "SkinSelect3",
// "SkinPreview3", "FaceBuy2", ...; "AnimalSelect1".

// Builds the menu into `ui` (its start panel is the home screen) and the shop; `mainCamera` is
// the match camera the home screen looks through.
void BuildMenu(Engine& engine, const SceneUi& ui, GameObject* mainCamera);
