#pragma once
// The whole game scene headless on a store in memory, with the menu and shop as a player meets
// them: buttons pressed by name, the menu, the figures and the player's character inspected.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "content/character_content.h"
#include "content/menu_content.h"
#include "match/scene_names.h"
#include "match/stored_keys.h"
#include "menu/menu.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"

class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override { PrefsStore::Install(nullptr); }
  void TearDown() override { session_.reset(); }

  // Builds the scene and runs its start hooks.
  void Start() {
    session_.reset();
    session_ = std::make_unique<GameSession>(GameSessionOptions{.seed = 3});
    Frames(2);
  }
  void Frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) session_->Frame(seconds);
  }
  void Press(const std::string& name) { ASSERT_TRUE(PressButton(name)) << name; }

  Menu& menu() const {
    GameObject* holder = GameObject::Find("Menu");
    EXPECT_NE(holder, nullptr);
    return *holder->GetComponent<Menu>();
  }
  static std::string LabelOf(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  static bool Shown(const std::string& name) { return GameObject::Find(name) != nullptr; }

  // The materials a figure's animal model wears (model holder: children 0..2 by animal).
  struct Worn {
    int animal = -1;  // the one model shown, or -1 when not exactly one is
    MaterialRef body, face;
  };
  static Worn WornBy(const GameObject* holder) {
    Worn worn;
    int shown = 0;
    for (int a = 0; a < kAnimalCount && holder; ++a) {
      const GameObject* model = holder->GetChild(static_cast<size_t>(a));
      if (!model || !model->activeSelf()) continue;
      ++shown;
      worn.animal = a;
      worn.body = model->GetChild(1)->GetChild(0)->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
      worn.face = model->GetChild(1)->GetChild(1)->GetComponent<SkinnedMeshRenderer>()->sharedMaterial();
    }
    if (shown != 1) worn.animal = -1;
    return worn;
  }
  Worn Preview() const { return WornBy(menu().previewObject.get()); }
  static Worn Player() { return WornBy(GameObject::Find("Player")->GetChild(0)); }
  static const MaterialRef& Skin(int animal, int index) { return Looks().skins[static_cast<size_t>(animal)][static_cast<size_t>(index)]; }
  static const MaterialRef& Face(int index) { return Looks().faces[static_cast<size_t>(index)]; }

  // Opens the shop and picks `animal` on its animal panel.
  void OpenShopFor(int animal) {
    Press(SceneName::ShopButton);
    Press("AnimalSelect" + std::to_string(animal));
  }

  std::unique_ptr<GameSession> session_;
};
