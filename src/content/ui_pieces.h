#pragma once
// The pieces every screen of the UI is built from: anchored rectangles, labels, panels and
// buttons in the game's colours.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_style.h"

inline const Anchors kFill{Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f)};

// A rectangle centred on `anchor` of the parent, `size` reference pixels, moved by `offset`.
inline Anchors At(Vector2 anchor, Vector2 size, Vector2 offset = Vector2(0.0f)) {
  return {anchor, anchor, offset - size * 0.5f, offset + size * 0.5f};
}

GameObject* Rect(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a);
Text* Label(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a, std::string text,
            float fontSize);
GameObject* Panel(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a);
// A button with the "button" sprite in `color` and a centred caption (none when empty).
GameObject* ButtonObject(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
                         std::string caption, const Color& color = kButtonColor);
// An image with `sprite` (a coin icon, a frame) filling `a`.
Image* Picture(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
               const std::string& sprite, const Color& color = Color(1.0f));
// The coin balance as a pill with a coin icon: the label `labelName` on it always shows the
// stored "Coin". Returns the label.
Text* CoinBadge(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
                const std::string& labelName, float fontSize = 34.0f);
// Gives `object`'s rectangle its placement on upright screens.
void Upright(GameObject* object, const Anchors& a);
// Anchors across the parent's width, `inset` reference pixels in from its sides, from `bottom` to
// `top` reference pixels above its anchor line `y` (a fraction of its height).
inline Anchors Across(float y, float bottom, float top, float inset = 20.0f) {
  return {{0.0f, y}, {1.0f, y}, {inset, bottom}, {-inset, top}};
}
// Adds `fn` to the button on `object`.
void OnClick(GameObject* object, std::function<void()> fn);
