#pragma once
// The development ad stand-in's advertisement on screen: a full-screen placeholder panel that
// says it is one, counts the ad's length down in real time (the game is frozen meanwhile) and
// has a close control. It lies over the whole UI, takes every press, and outlives scene loads.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui.h"

enum class AdKind;

class DevAdPanel final : public Behaviour {
 public:
  // Names of the panel's objects (scripts and tests press the close control by name).
  static constexpr const char* kPanelName = "DevAdPanel";
  static constexpr const char* kCloseButton = "AdCloseButton";

  // Builds the panel in the current engine for an ad of `kind` lasting `seconds`.
  static DevAdPanel* Open(AdKind kind, const std::string& placement, float seconds);

  void Update() override;
  // The close control: ends the ad now, watched to the end or not.
  void Close();

  bool watchedToEnd() const { return remaining_ <= 0.0f; }
  bool closed() const { return closed_; }

 private:
  void ShowRemaining();

  bool rewarded_ = false;
  float remaining_ = 0.0f;
  bool closed_ = false;
  Handle<Text> countdown;
  Handle<Text> closeCaption;
  Handle<Button> closeButton;
};
