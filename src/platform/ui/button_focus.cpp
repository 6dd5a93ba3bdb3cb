/*
 * Finds the buttons that can be pressed on a screen and keeps one of them focused. The queries
 * walk the UI roots in draw order through Collect, so the list runs from the bottom of the picture
 * to the top, and nothing is cached between calls. Update settles the focus against a fresh list,
 * Move steps through another, and Press acts on the focus they left.
 */
#include "platform/ui/button_focus.h"

#include <algorithm>

namespace {
// Adds the pressable buttons of `object` and its children; a blocker drops what came before it.
void Collect(GameObject& object, Vector2 screen, std::vector<Button*>& out, bool& blocked) {
  // An inactive object hides its whole subtree, while a merely disabled button still has its
  // children searched.
  if (!object.activeSelf()) return;
  auto* button = object.GetComponent<Button>();
  const auto* rect = object.GetComponent<UIRect>();
  const ScreenRect whole{0.0f, 0.0f, screen.x, screen.y};
  if (button && button->enabled() && button->interactable && rect && rect->enabled() &&
      rect->Resolve(screen).Overlaps(whole)) {
    if (button->blocksBelow) {
      // The blocker itself is not listed, but its children and what is drawn later still are.
      out.clear();
      blocked = true;
    } else {
      out.push_back(button);
    }
  }
  for (const auto& child : object.children()) Collect(*child, screen, out, blocked);
}

std::vector<Button*> Pressable(const Engine& engine, Vector2 screen, bool& blocked) {
  std::vector<Button*> buttons;
  for (GameObject* root : UiRootsInDrawOrder(engine)) Collect(*root, screen, buttons, blocked);
  return buttons;
}
}  // namespace

std::vector<Button*> PressableButtons(const Engine& engine, Vector2 screen) {
  bool blocked = false;
  return Pressable(engine, screen, blocked);
}

bool BlockerOnScreen(const Engine& engine, Vector2 screen) {
  bool blocked = false;
  Pressable(engine, screen, blocked);
  return blocked;
}

bool PressCancel(const Engine& engine, Vector2 screen) {
  const std::vector<Button*> buttons = PressableButtons(engine, screen);
  // Searched from the back, since the last button drawn lies on top.
  const auto cancel = std::find_if(buttons.rbegin(), buttons.rend(), [](const Button* b) { return b->cancel; });
  return cancel != buttons.rend() && (*cancel)->Press();
}

void ButtonFocus::Update(const Engine& engine, Vector2 screen) {
  const std::vector<Button*> buttons = PressableButtons(engine, screen);
  const auto main = std::find_if(buttons.begin(), buttons.end(), [](const Button* b) { return b->defaultFocus; });
  Button* shown = main == buttons.end() ? nullptr : *main;
  const bool stillPressable = std::find(buttons.begin(), buttons.end(), focused_.get()) != buttons.end();
  // Reset only when the main action changes or the focus is lost, so a choice made with Move
  // survives the next frame.
  if (shown != shownDefault_.get() || !stillPressable) focused_ = shown;
  shownDefault_ = shown;
}

void ButtonFocus::Move(const Engine& engine, int direction, Vector2 screen) {
  const std::vector<Button*> buttons = PressableButtons(engine, screen);
  if (buttons.empty()) return;
  const auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
  const long n = static_cast<long>(buttons.size());
  // With no focus, +1 starts from -1 and lands on the first button, and -1 starts from 0 and wraps
  // to the last.
  long index = at == buttons.end() ? (direction > 0 ? -1 : 0) : at - buttons.begin();
  // Adding n keeps the remainder from being negative: with three buttons, 0 - 1 gives (-1 + 3) % 3
  // = 2.
  index = ((index + direction) % n + n) % n;
  focused_ = buttons[static_cast<size_t>(index)];
}

bool ButtonFocus::Press() {
  Button* button = focused_.get();
  return button && button->Press();
}
