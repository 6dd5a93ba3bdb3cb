#pragma once
// The main menu and the shop: the home screen over the start platform (title, Play, Shop, the
// gift, the coin balance, a place for the upgrades panel), the Play button's own countdown, the
// shop screen with its camera, stage and preview figure, the three panels of item cards behind
// their tabs, and the Menu behaviour that drives them, bound to every button.
#include "content/character_content.h"
#include "content/ui_content.h"
#include "platform/core/engine.h"

// Tab, card and button names: "AnimalTab", "SkinsTab", "FacesTab"; "SkinBuy3", "SkinSelect3",
// "SkinPreview3", "FaceBuy2", ...; "AnimalSelect1".

// Builds the menu into `ui` (its start panel is the home screen) and the shop; `mainCamera` is
// the match camera the home screen looks through.
void BuildMenu(Engine& engine, const SceneUi& ui, GameObject* mainCamera);
