#include "platform/sdk/dev_ad_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdk/ad_sdk.h"

namespace {
const Color kBackground{0.08f, 0.08f, 0.10f, 1.0f};
const Color kCloseColor{0.85f, 0.85f, 0.88f, 1.0f};

GameObject* Rect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                 Vector2 offsetMax) {
  GameObject* object = Engine::current().CreateGameObject(name, parent);
  auto* rect = object->AddComponent<UIRect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->offsetMin = offsetMin;
  rect->offsetMax = offsetMax;
  return object;
}

// A label across the panel in the band from `bottom` to `top` (fractions of the screen's height),
// so the lines never run into each other on any shape; a long line wraps or shrinks within it.
Text* Line(GameObject* parent, const char* name, float bottom, float top, float fontSize, std::string text) {
  GameObject* object = Rect(parent, name, {0.0f, bottom}, {1.0f, top}, {40.0f, 0.0f}, {-40.0f, 0.0f});
  auto* label = object->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  return label;
}
}  // namespace

DevAdPanel* DevAdPanel::Open(AdKind kind, const std::string& placement, float seconds) {
  Engine& engine = Engine::current();
  GameObject* root = Rect(nullptr, kPanelName, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  root->GetComponent<UIRect>()->sortingOrder = UIRect::kOverlayOrder;
  auto* background = root->AddComponent<Image>();
  background->sprite = "";  // flat, to the screen's edges
  background->color = kBackground;
  root->AddComponent<Button>()->blocksBelow = true;  // takes the presses that would reach the game behind it
  engine.DontDestroyOnLoad(root);

  const bool rewarded = kind == AdKind::Rewarded;
  Line(root, "AdTitle", 0.72f, 0.82f, 64.0f, rewarded ? "REWARDED AD" : "ADVERTISEMENT");
  Line(root, "AdNotice", 0.61f, 0.71f, 28.0f, "A stand-in of the development ad SDK: no real advertisement is shown");
  Line(root, "AdPlacement", 0.54f, 0.60f, 24.0f, "placement \"" + placement + "\"");
  auto* panel = root->AddComponent<DevAdPanel>();
  panel->rewarded_ = rewarded;
  panel->remaining_ = seconds;
  panel->countdown = Line(root, "AdCountdown", 0.36f, 0.48f, 48.0f, "");

  GameObject* close = Rect(root, kCloseButton, {1.0f, 1.0f}, {1.0f, 1.0f}, {-330.0f, -110.0f}, {-30.0f, -30.0f});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->sprite = "button";
  closeImage->color = kCloseColor;
  auto* closeButton = close->AddComponent<Button>();
  closeButton->defaultFocus = true;  // Return, Space and the gamepad's A close it at any time
  closeButton->onClick.push_back([self = Handle<DevAdPanel>(panel)] {
    if (DevAdPanel* p = self.get()) p->Close();
  });
  panel->closeButton = closeButton;
  GameObject* caption = Rect(close, "Caption", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  panel->closeCaption = caption->AddComponent<Text>();
  panel->closeCaption->fontSize = 24.0f;
  panel->closeCaption->color = Color(0.1f, 0.1f, 0.12f, 1.0f);
  panel->ShowRemaining();
  return panel;
}

void DevAdPanel::Update() {
  if (closed_ || remaining_ <= 0.0f) return;
  remaining_ -= Time::unscaledDeltaTime();  // the game's time stands still while an ad is up
  ShowRemaining();
}

void DevAdPanel::Close() { closed_ = true; }

void DevAdPanel::ShowRemaining() {
  const int seconds = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
  if (Text* label = countdown.get()) {
    if (seconds > 0) {
      label->text = (rewarded_ ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s";
    } else {
      label->text = rewarded_ ? "Reward earned" : "Ad over";
    }
  }
  if (Text* label = closeCaption.get()) label->text = seconds > 0 && rewarded_ ? "CLOSE (NO REWARD)" : "CLOSE";
  // Escape closes the ad once it has run to its end; before that it does nothing.
  if (Button* button = closeButton.get()) button->cancel = seconds <= 0;
}
