// Every screen at every shape, from the UI's own rectangles: each view is reached as a player
// reaches it, then laid out at phone, tablet and monitor sizes, and every control and label that
// shows must lie on the screen, clear of every other, with text the font fits into its box at
// 14 pixels or more and touch targets 44 pixels or more. A fault names the two that collide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_views.h"
#include "content/character_content.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/font_measure.h"
#include "platform/ui/ui.h"

namespace {

const Vector2 kSizes[] = {{360, 640},   {720, 1280},  {1080, 2340}, {768, 1024},
                          {1280, 720},  {1920, 1080}, {2560, 1080}, {3840, 2160}};
constexpr float kSmallestText = 14.0f;    // pixels
constexpr float kSmallestTarget = 44.0f;  // pixels, a button's shorter side
constexpr float kTolerance = 0.5f;        // pixels

struct Piece {
  std::string name;  // its path from the root
  ScreenRect rect;   // what shows of it: clipped to the scroll view it lies in
  const GameObject* object = nullptr;
  const Text* text = nullptr;
  const Button* button = nullptr;
  size_t order = 0;  // in drawing order
};

struct Cover {  // an opaque image: what lies wholly under it, drawn earlier, is out of sight
  ScreenRect rect;
  const GameObject* object;
  size_t order;
};

std::string PathOf(const GameObject* object) {
  std::string path = object->name();
  for (const GameObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

bool IsAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* p = b->parent(); p; p = p->parent()) {
    if (p == a) return true;
  }
  return false;
}

bool Within(const ScreenRect& inner, const ScreenRect& outer) {
  return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
         inner.x + inner.width <= outer.x + outer.width + kTolerance &&
         inner.y + inner.height <= outer.y + outer.height + kTolerance;
}

std::optional<ScreenRect> Intersect(const ScreenRect& a, const ScreenRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 - x0 <= kTolerance || y1 - y0 <= kTolerance) return std::nullopt;
  return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

class Layout {
 public:
  explicit Layout(const Vector2& screen) : screen_(screen) {}

  void Visit(const GameObject& object, std::optional<ScreenRect> clip) {
    if (!object.activeSelf()) return;
    if (const auto* button = object.GetComponent<Button>(); button && button->Covered()) return;  // not drawn
    const auto* rect = object.GetComponent<UIRect>();
    if (rect && rect->enabled()) {
      const ScreenRect r = rect->Resolve(screen_);
      const auto* image = object.GetComponent<Image>();
      const auto* button = object.GetComponent<Button>();
      const auto* text = object.GetComponent<Text>();
      const bool control = (button && button->enabled()) || object.GetComponent<InputField>();
      const bool label = text && text->enabled() && !text->text.empty();
      const bool icon = image && image->enabled() && image->sprite == "coin";
      const std::optional<ScreenRect> shown = clip ? Intersect(r, *clip) : std::optional<ScreenRect>(r);
      if ((control || label || icon) && shown) {
        pieces_.push_back({PathOf(&object), *shown, &object, label ? text : nullptr, control ? button : nullptr, order_});
      }
      if (image && image->enabled() && image->color.w >= 0.95f && (image->sprite.empty() || image->sprite == "panel")) {
        covers_.push_back({r, &object, order_});
      }
      ++order_;
      if (const auto* scroll = object.GetComponent<ScrollRect>(); scroll && scroll->enabled()) {
        clip = clip ? Intersect(*clip, r) : std::optional<ScreenRect>(r);
        if (!clip) return;
      }
    }
    for (const auto& child : object.children()) Visit(*child, clip);
  }

  void AddPanel(const PanelView& panel) {
    pieces_.push_back({"panel/title", panel.titleRect});
    for (const PanelRow& row : panel.rows) {
      pieces_.push_back({"panel/" + row.text, row.rect});
      if (row.value.empty()) continue;
      for (const ScreenRect& arrow : {row.lower, row.raise}) {
        if (!Within(arrow, row.rect)) faults_.push_back("an arrow of " + row.text + " leaves its row");
      }
      if (row.lower.Overlaps(row.raise)) faults_.push_back("the arrows of " + row.text + " overlap");
    }
  }

  // The faults of the layout; `pairs` counts the pairs of pieces compared.
  std::vector<std::string> Faults(const FontMeasure& font, size_t& pairs) {
    std::vector<const Piece*> shown;
    for (const Piece& p : pieces_) {
      if (!Hidden(p)) shown.push_back(&p);
    }
    const ScreenRect screen{0, 0, screen_.x, screen_.y};
    // What lies wholly off the screen is out of sight (a panel slid away); what lies partly off
    // it is cut.
    std::erase_if(shown, [&](const Piece* p) { return !Intersect(p->rect, screen); });
    for (const Piece* p : shown) {
      if (!Within(p->rect, screen)) faults_.push_back(p->name + " leaves the screen");
      if (p->button && std::min(p->rect.width, p->rect.height) < kSmallestTarget && !Clipped(*p)) {
        faults_.push_back(p->name + " is a touch target of " + std::to_string(p->rect.width) + "x" +
                          std::to_string(p->rect.height) + " px");
      }
      if (p->text) CheckText(*p, font);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Piece& a = *shown[i];
        const Piece& b = *shown[j];
        if (Related(a, b)) continue;
        ++pairs;
        if (Intersect(a.rect, b.rect)) faults_.push_back(a.name + " overlaps " + b.name);
      }
    }
    return faults_;
  }

 private:
  bool Hidden(const Piece& p) const {
    if (!p.object) return false;
    return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& c) {
      return c.order > p.order && c.object != p.object && !IsAncestor(c.object, p.object) && Within(p.rect, c.rect);
    });
  }
  // A piece cut by its scroll view: its own size is not what shows.
  bool Clipped(const Piece& p) const {
    const auto* rect = p.object ? p.object->GetComponent<UIRect>() : nullptr;
    if (!rect) return false;
    const ScreenRect full = rect->Resolve(screen_);
    return full.width > p.rect.width + kTolerance || full.height > p.rect.height + kTolerance;
  }
  // Pieces that are meant to lie on each other: a control and what it holds, a label and its
  // shadow (the same words).
  static bool Related(const Piece& a, const Piece& b) {
    if (!a.object || !b.object) return false;
    if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) return true;
    return a.text && b.text && a.text->text == b.text->text;
  }
  void CheckText(const Piece& p, const FontMeasure& font) {
    const auto* rect = p.object->GetComponent<UIRect>();
    const ScreenRect box = rect->Resolve(screen_);
    const float size = p.text->fontSize * UIRect::Scale(screen_);
    const FittedText fitted = FitText(p.text->text, size, box.width, box.height, true, font.measure());
    if (fitted.size < kSmallestText - 0.01f) {
      char line[200];
      std::snprintf(line, sizeof line, " reads at %.1f px (asked %.1f) in its box of %.0fx%.0f", fitted.size, size,
                    box.width, box.height);
      faults_.push_back(p.name + " \"" + p.text->text + "\"" + line);
    }
  }

  Vector2 screen_;
  std::vector<Piece> pieces_;
  std::vector<Cover> covers_;
  std::vector<std::string> faults_;
  size_t order_ = 0;
};

struct Case {
  ScreenView view;
  PlayerBuild build;
  const char* name;
};

TEST(ScreenLayoutTest, EveryViewFitsEveryScreenShapeWithNothingOverlapping) {
  const std::unique_ptr<FontMeasure> font = FontMeasure::Load();
  ASSERT_NE(font, nullptr) << "the UI font " << kUiFontPath;
  const Case cases[] = {
      {ScreenView::Menu, PlayerBuild::Controller, "menu"},
      {ScreenView::SetPanel, PlayerBuild::Controller, "set"},
      {ScreenView::ShopAnimal, PlayerBuild::Controller, "shop-animal"},
      {ScreenView::ShopSkins, PlayerBuild::Controller, "shop-skins"},
      {ScreenView::ShopFaces, PlayerBuild::Controller, "shop-faces"},
      {ScreenView::Countdown, PlayerBuild::Controller, "countdown"},
      {ScreenView::Match, PlayerBuild::Drag, "match"},
      {ScreenView::End, PlayerBuild::Controller, "end (controller build)"},
      {ScreenView::End, PlayerBuild::Drag, "end (drag build)"},
      {ScreenView::Pause, PlayerBuild::Controller, "pause"},
      {ScreenView::Settings, PlayerBuild::Controller, "settings"},
      {ScreenView::Ad, PlayerBuild::Controller, "ad"},
  };
  size_t pairs = 0, layouts = 0, faults = 0;
  for (const Case& c : cases) {
    PrefsStore::Install(nullptr);
    GameSession session(GameSessionOptions{.seed = 5, .scene = {.playerBuild = c.build},
                                           .adDisplay = DevAdDisplay::Panel});
    std::string error;
    ASSERT_TRUE(PlayToView(session, c.view, Vector2(1280, 720), error)) << c.name << ": " << error;
    for (const Vector2& size : kSizes) {
      session.input().SetScreenSize(size);
      session.Frame(1.0f / 60.0f);  // what lays itself out by the screen does so
      Layout layout(size);
      const std::optional<PanelView> panel = WindowPanel(c.view, size);
      if (panel) {
        layout.AddPanel(*panel);  // the game behind it is dimmed and takes no input
      } else {
        for (const GameObject* root : UiRootsInDrawOrder(session.engine())) layout.Visit(*root, std::nullopt);
      }
      ++layouts;
      for (const std::string& fault : layout.Faults(*font, pairs)) {
        ADD_FAILURE() << c.name << " at " << size.x << "x" << size.y << ": " << fault;
        ++faults;
      }
    }
  }
  std::printf("%zu layouts, %zu pairs of controls and labels checked, %zu faults\n", layouts, pairs, faults);
  EXPECT_GT(pairs, 0u);
}

}  // namespace
