/*
 * Turns a sprite name into filled shapes, lines and gradients on an ImGui draw list. DrawSprite
 * rejects empty or invisible rectangles, works out a corner radius that fits, and then picks a
 * branch by name, with a plain fill as the last resort. Shapes are layered from back to front, so
 * the order of the calls within a branch is part of the picture. Sizes come from the rectangle,
 * from the UI scale or from both, with lower limits that keep thin lines visible on small screens.
 */
#include "platform/ui/imgui_sprites.h"

#include <algorithm>
#include <cmath>

ImU32 ToImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }

namespace {
// Scales the brightness and keeps the alpha; the clamp holds factors above 1 inside the colour
// range.
Color Shade(const Color& c, float f) { return Color(glm::clamp(Vector3(c) * f, 0.0f, 1.0f), c.w); }

// Takes only the alpha of `color`, as the disc, the ink and the red cross have fixed hues. The
// parts are laid out in units of a tenth of the shorter side, so the icon keeps its proportions in
// a rectangle that is not square.
void Speaker(ImDrawList* list, const ImVec2& min, const ImVec2& max, const Color& color, bool on) {
  const float w = max.x - min.x, h = max.y - min.y;
  const float s = std::min(w, h);
  const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
  list->AddCircleFilled(c, s * 0.48f, ToImColor(Color(0.05f, 0.05f, 0.12f, 0.6f * color.w)), 32);
  const ImU32 ink = ToImColor(Color(1.0f, 1.0f, 1.0f, color.w));
  const float u = s * 0.1f;
  list->AddRectFilled(ImVec2(c.x - 2.6f * u, c.y - u), ImVec2(c.x - 1.4f * u, c.y + u), ink);
  // The corners run clockwise on the screen, which ImGui's anti-aliased fill expects.
  const ImVec2 cone[4] = {ImVec2(c.x - 1.4f * u, c.y - u), ImVec2(c.x + 0.2f * u, c.y - 2.4f * u),
                          ImVec2(c.x + 0.2f * u, c.y + 2.4f * u), ImVec2(c.x - 1.4f * u, c.y + u)};
  list->AddConvexPolyFilled(cone, 4, ink);
  if (on) {
    for (float r : {1.4f, 2.4f}) {
      list->PathArcTo(ImVec2(c.x + 0.2f * u, c.y), r * u, -0.9f, 0.9f, 12);
      // PathStroke also clears the path, so the second wave does not join the first; the 0 leaves
      // the arc open.
      list->PathStroke(ink, 0, u * 0.45f);
    }
  } else {
    const ImU32 red = ToImColor(Color(0.95f, 0.25f, 0.2f, color.w));
    list->AddLine(ImVec2(c.x + 0.9f * u, c.y - 1.2f * u), ImVec2(c.x + 3.1f * u, c.y + 1.2f * u), red, u * 0.55f);
    list->AddLine(ImVec2(c.x + 0.9f * u, c.y + 1.2f * u), ImVec2(c.x + 3.1f * u, c.y - 1.2f * u), red, u * 0.55f);
  }
}
}  // namespace

void DrawSprite(ImDrawList* list, const std::string& sprite, const ImVec2& min, const ImVec2& max, const Color& color,
                float scale) {
  if (max.x <= min.x || max.y <= min.y || color.w <= 0.0f) return;
  // Never more than half a side: a panel 20 pixels high at scale 1 gets a radius of 10 rather than
  // 18.
  const float round = std::min({18.0f * scale, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
  if (sprite == "panel") {  // rounded, with a soft shine over its upper part and a light rim
    list->AddRectFilled(min, max, ToImColor(color), round);
    const ImU32 shine = ToImColor(Color(1, 1, 1, 0.07f * color.w));
    const ImU32 clear = ToImColor(Color(1, 1, 1, 0.0f));
    const float top = std::min(max.y - min.y, 60.0f * scale);
    // A multi-colour rectangle has square corners, so the shine is inset by the radius to stay
    // inside the rounded ones.
    list->AddRectFilledMultiColor(ImVec2(min.x + round, min.y + 1.0f), ImVec2(max.x - round, min.y + top), shine, shine,
                                  clear, clear);
    list->AddRect(min, max, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.25f * color.w)), round, 0,
                  std::max(1.0f, 2.0f * scale));
  } else if (sprite == "button") {
    const float lip = std::max(2.0f, 5.0f * scale);
    // The dark base starts one lip lower and the face ends one lip higher. At scale 1 a button 100
    // pixels high has its base from 5 to 100 and its face from 0 to 95, which leaves a dark strip
    // of 5 at the bottom.
    list->AddRectFilled(ImVec2(min.x, min.y + lip), max, ToImColor(Shade(color, 0.7f)), round);
    list->AddRectFilled(min, ImVec2(max.x, max.y - lip), ToImColor(color), round);
    const ImU32 shine = ToImColor(Color(1, 1, 1, 0.22f * color.w));
    const ImU32 clear = ToImColor(Color(1, 1, 1, 0.0f));
    list->AddRectFilledMultiColor(ImVec2(min.x + round, min.y + lip), ImVec2(max.x - round, (min.y + max.y) * 0.5f),
                                  shine, shine, clear, clear);
  } else if (sprite == "round") {  // a round button with a lip and a shine
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    const float lip = std::max(2.0f, r * 0.08f);
    // Both discs give up half a lip of radius and move by the same amount, so together they still
    // fit the circle of radius r. With r = 50 the lip is 4, the discs have radius 48 and their
    // centres lie 2 pixels below and above the middle.
    list->AddCircleFilled(ImVec2(c.x, c.y + lip * 0.5f), r - lip * 0.5f, ToImColor(Shade(color, 0.65f)), 48);
    list->AddCircleFilled(ImVec2(c.x, c.y - lip * 0.5f), r - lip * 0.5f, ToImColor(color), 48);
    list->AddCircleFilled(ImVec2(c.x - r * 0.25f, c.y - r * 0.35f), r * 0.3f,
                          ToImColor(Color(1, 1, 1, 0.18f * color.w)), 24);
    list->AddCircle(c, r - lip * 0.5f, ToImColor(Color(1, 1, 1, 0.5f * color.w)), 48, std::max(1.5f, 2.5f * scale));
  } else if (sprite == "coin") {  // a gold coin with a rim and a star
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    // The coin is gold whatever the caller's colour is; only the alpha is taken from it.
    const Color gold(1.0f, 0.8f, 0.15f, color.w);
    list->AddCircleFilled(c, r, ToImColor(Shade(gold, 0.72f)), 32);
    list->AddCircleFilled(c, r * 0.8f, ToImColor(gold), 32);
    ImVec2 star[10];
    for (int i = 0; i < 10; ++i) {
      // Starts at minus a quarter turn, which points up because y grows downwards, and goes on in
      // steps of 36 degrees. Even points are the tips and odd ones the notches between them.
      const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
      const float rr = (i % 2 == 0 ? 0.5f : 0.22f) * r;
      star[i] = ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
    }
    const ImU32 ink = ToImColor(Shade(gold, 0.8f));
    for (int i = 0; i < 10; i += 2) {
      // A star is not convex, so it is filled as triangles from the centre, two for each tip. Tip
      // 0 uses notches 1 and 9, the latter through (0 + 9) % 10.
      const ImVec2 tri[3] = {c, star[i], star[(i + 1) % 10]};
      const ImVec2 tri2[3] = {c, star[(i + 9) % 10], star[i]};
      list->AddConvexPolyFilled(tri, 3, ink);
      list->AddConvexPolyFilled(tri2, 3, ink);
    }
  } else if (sprite == "burst") {  // rays of light and a ring, round the centre
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float r = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    constexpr int kRays = 14;
    for (int i = 0; i < kRays; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / kRays;
      // Long and short rays alternate, which needs an even kRays to close the circle evenly.
      // `half` is in radians: half the angle a ray's foot spans on the inner circle.
      const float outer = (i % 2 == 0 ? 1.0f : 0.72f) * r, inner = 0.3f * r, half = 0.09f;
      const ImVec2 tri[3] = {ImVec2(c.x + std::cos(a - half) * inner, c.y + std::sin(a - half) * inner),
                             ImVec2(c.x + std::cos(a) * outer, c.y + std::sin(a) * outer),
                             ImVec2(c.x + std::cos(a + half) * inner, c.y + std::sin(a + half) * inner)};
      list->AddConvexPolyFilled(tri, 3, ToImColor(color));
    }
    list->AddCircle(c, r * 0.55f, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.7f * color.w)), 48, std::max(2.0f, r * 0.05f));
  } else if (sprite == "frame") {  // an outlined window: what lies behind shows through
    list->AddRectFilled(min, max, ToImColor(color), round);
    // The rim's alpha does not follow the colour's, so the outline stays clear round a faint fill.
    list->AddRect(min, max, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.55f)), round, 0, std::max(1.5f, 3.0f * scale));
  } else if (sprite == "ad") {  // a rewarded video: a play mark on a small screen
    const float h = max.y - min.y;
    list->AddRectFilled(min, max, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.95f * color.w)), h * 0.22f);
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float u = h * 0.22f;
    list->AddTriangleFilled(ImVec2(c.x - u * 0.8f, c.y - u), ImVec2(c.x - u * 0.8f, c.y + u), ImVec2(c.x + u * 1.1f, c.y),
                            ToImColor(color));
  } else if (sprite == "sound_on" || sprite == "sound_off") {
    Speaker(list, min, max, color, sprite == "sound_on");
  } else {
    // An empty name gives square corners, an unknown one rounded corners.
    list->AddRectFilled(min, max, ToImColor(color), sprite.empty() ? 0.0f : round);
  }
}
