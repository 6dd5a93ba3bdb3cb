/*
 * Builds UI objects in layers: Rect creates the scene object with its UIRect, and the other
 * builders put text, image or button components on top of it. CoinBadge combines a panel, a
 * picture and a label into one piece. Upright and OnClick instead change an object that already
 * exists, so they are called after its builder.
 */
#include "content/ui_pieces.h"

#include "match/hud_labels.h"

GameObject* Rect(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a) {
  GameObject* object = engine.CreateGameObject(name, parent);
  auto* rect = object->AddComponent<UIRect>();
  rect->anchorMin = a.min;
  rect->anchorMax = a.max;
  rect->offsetMin = a.offsetMin;
  rect->offsetMax = a.offsetMax;
  return object;
}

Text* Label(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a, std::string text,
            float fontSize) {
  auto* label = Rect(engine, name, parent, a)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = kTextColor;
  return label;
}

GameObject* Panel(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a) {
  GameObject* panel = Rect(engine, name, parent, a);
  auto* image = panel->AddComponent<Image>();
  image->sprite = "panel";
  image->color = kPanelColor;
  return panel;
}

GameObject* ButtonObject(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
                         std::string caption, const Color& color) {
  GameObject* object = Rect(engine, name, parent, a);
  auto* image = object->AddComponent<Image>();
  image->sprite = "button";
  image->color = color;
  object->AddComponent<Button>();
  // A caption becomes child 0, which callers fetch to change its font size. Without one the button
  // starts with no children, and the caller's own come first.
  if (!caption.empty()) Label(engine, "Caption", object, kFill, std::move(caption), 26.0f);
  return object;
}

Image* Picture(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
               const std::string& sprite, const Color& color) {
  auto* image = Rect(engine, name, parent, a)->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

Text* CoinBadge(Engine& engine, const std::string& name, GameObject* parent, const Anchors& a,
                const std::string& labelName, float fontSize) {
  GameObject* badge = Panel(engine, name, parent, a);
  // This is the badge's height only when both anchors share the same y, as At makes them. For a
  // 220 by 64 badge it is 64: the icon is 48 wide and centred about 34 from the left, so it ends
  // near 58, and the label starts at 64.
  const float side = a.offsetMax.y - a.offsetMin.y;
  Picture(engine, "CoinIcon", badge, At({0.0f, 0.5f}, Vector2(side * 0.75f), {side * 0.53f, 0.0f}), "coin");
  Text* label = Label(engine, labelName, badge, {{0, 0}, {1, 1}, {side, 0}, {-14, 0}}, "0", fontSize);
  label->alignment = TextAnchor::MiddleLeft;
  label->gameObject()->AddComponent<CoinBalanceLabel>();
  return label;
}

// Only the upright placement is set; the ordinary anchors stay as built. A null object, or one
// without a UIRect, is ignored.
void Upright(GameObject* object, const Anchors& a) {
  if (auto* rect = object ? object->GetComponent<UIRect>() : nullptr) rect->upright = a;
}

// Handlers add up, so earlier ones still run. With a null object or no Button, `fn` is dropped
// without notice.
void OnClick(GameObject* object, std::function<void()> fn) {
  if (auto* button = object ? object->GetComponent<Button>() : nullptr) button->onClick.push_back(std::move(fn));
}
