/*
 * Gathers overlay labels in one process-wide list until TakeLabels hands it over and empties it,
 * and reads the screen size from Input.
 */
#include "platform/ui/gui.h"

#include <utility>

#include "platform/input/input.h"

namespace {
std::vector<GUILabel> g_labels;
}  // namespace

void GUI::Label(const ScreenRect& rect, std::string text, const GUIStyle& style) {
  g_labels.push_back({rect, std::move(text), style});
}

std::vector<GUILabel> GUI::TakeLabels() { return std::exchange(g_labels, {}); }

int Screen::width() { return static_cast<int>(Input::screenSize().x); }
int Screen::height() { return static_cast<int>(Input::screenSize().y); }
