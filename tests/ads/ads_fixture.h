#pragma once
// A scene with the ad manager on "MAXMANAGER", the attribution behaviour and a playing music
// source, on a fresh memory store, with fresh development SDK stand-ins whose records the tests
// read. Each test chooses the stand-in's faults and how it shows an ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/max_manager.h"
#include "ads/tenjin_manager.h"
#include "content/game_statics.h"
#include "match/game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/sdk/dev_ad_panel.h"
#include "platform/sdk/dev_sdks.h"

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  AdsTest() {
    ResetGameStatics();
    engine_.SetSceneBuilder([](Engine& engine, int) {
      engine.CreateGameObject("MAXMANAGER")->AddComponent<MaxManager>();
      engine.CreateGameObject("TenjinManager")->AddComponent<TenjinManager>();
      auto* music = engine.CreateGameObject("Music")->AddComponent<AudioSource>();
      music->SetClip(std::make_shared<AudioClip>(AudioClip{"music"}));
      music->SetLoop(true);
      music->Play();
    });
  }
  ~AdsTest() override {
    ResetGameStatics();
  }

  // Fresh stand-ins with `ads` faults shown as `display`, then scene 0 and its first frames
  // (the first loads arrive in the second).
  void Start(DevAdOptions ads = {}, DevAdDisplay display = DevAdDisplay::Instant) {
    SdkSettings settings = SdkSettings::Development();
    settings.devAds = ads;
    records_ = InstallDevelopmentSdks(settings, display);
    engine_.LoadScene(0);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  MaxManager& ads() const { return *MaxManager::_instance.get(); }

  // The names of the progression events sent so far, in order.
  std::vector<std::string> Events() const { return Calls(*records_.analytics, "progression", "name"); }
  // How often the attribution SDK was asked to connect.
  size_t Connects() const { return Calls(*records_.analytics, "connect", "call").size(); }

  // The field `field` of every line of `journal` whose call is `call`.
  static std::vector<std::string> Calls(const SdkJournal& journal, const std::string& call, const std::string& field) {
    std::vector<std::string> found;
    for (const std::string& line : journal.lines()) {
      const auto json = nlohmann::json::parse(line);
      if (json["call"] == call) found.push_back(json[field].get<std::string>());
    }
    return found;
  }

  DevAdPanel* Panel() const {
    GameObject* panel = GameObject::Find(DevAdPanel::kPanelName);
    return panel ? panel->GetComponent<DevAdPanel>() : nullptr;
  }
  AudioSource& Music() const { return *GameObject::Find("Music")->GetComponent<AudioSource>(); }

  Engine engine_{EngineOptions{.seed = 3}};
  DevSdkRecords records_;
};
