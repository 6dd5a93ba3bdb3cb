#include "platform/ui/button_focus.h"

#include <algorithm>

namespace {
void Collect(GameObject& object, std::vector<Button*>& out) {
  if (!object.activeSelf()) return;
  auto* button = object.GetComponent<Button>();
  const auto* rect = object.GetComponent<UIRect>();
  if (button && button->enabled() && button->interactable && rect && rect->enabled()) out.push_back(button);
  for (const auto& child : object.children()) Collect(*child, out);
}
}  // namespace

std::vector<Button*> PressableButtons(const Engine& engine) {
  std::vector<Button*> buttons;
  for (const auto& root : engine.roots()) Collect(*root, buttons);
  return buttons;
}

void ButtonFocus::Update(const Engine& engine) {
  const std::vector<Button*> buttons = PressableButtons(engine);
  const auto main = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->defaultFocus; });
  Button* shown = main == buttons.end() ? nullptr : *main;
  const bool stillPressable = std::find(buttons.begin(), buttons.end(), focused_.get()) != buttons.end();
  if (shown != shownDefault_.get() || !stillPressable) focused_ = shown;
  shownDefault_ = shown;
}

void ButtonFocus::Move(const Engine& engine, int direction) {
  const std::vector<Button*> buttons = PressableButtons(engine);
  if (buttons.empty()) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  const long n = static_cast<long>(buttons.size());
  long index = at == buttons.end() ? (direction > 0 ? -1 : 0) : at - buttons.begin();
  index = ((index + direction) % n + n) % n;
  focused_ = buttons[static_cast<size_t>(index)];
}

bool ButtonFocus::Press() {
  Button* button = focused_.get();
  return button && button->Press();
}
