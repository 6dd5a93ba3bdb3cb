/*
 * Draws one frame of the 2-D interface through Dear ImGui's background draw list, without ImGui
 * windows. ImGuiUi owns the context and its SDL and OpenGL backends; each Draw opens an ImGui
 * frame, lets a short-lived Painter fill the list, and renders the result. What is added later
 * covers what came before, so the order of the Painter calls is the stacking order: world labels,
 * the UI tree, overlay labels, the hint, the panel and the stats line. Layout rectangles with a
 * bottom-left origin pass through ToBox, while overlay labels already count from the top.
 */
#include "platform/ui/imgui_ui.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/ui/gui.h"
#include "platform/ui/imgui_sprites.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panel_view.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/world_labels.h"

namespace {
#ifdef __EMSCRIPTEN__
const char* const kGlslVersion = "#version 300 es";  // WebGL2
#else
const char* const kGlslVersion = "#version 330 core";
#endif

// A UIRect (origin bottom left) as ImGui corners (origin top left).
struct Box {
  ImVec2 min, max;
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
};
// Flips the y axis: on a screen 720 high, a rectangle at y = 20 with height 50 becomes min.y = 650
// and max.y = 700.
Box ToBox(const ScreenRect& r, float screenHeight) {
  return {ImVec2(r.x, screenHeight - r.y - r.height), ImVec2(r.x + r.width, screenHeight - r.y)};
}

// Draws `text` fitted into `box` (smaller where it would not fit), with a soft shadow under light
// text so it reads over the sky, the tiles and bright buttons.
void DrawText(ImDrawList* list, ImFont* font, float size, const std::string& text, const Box& box, TextAnchor anchor,
              const Color& color, bool wrap) {
  if (text.empty() || size <= 0.5f) return;
  const MeasureLine measure = [font](std::string_view line, float at) {
    return font->CalcTextSizeA(at, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
  };
  const FittedText fitted = FitText(text, size, box.width(), box.height(), wrap, measure);
  const float lineHeight = fitted.size * kLineSpacing;
  const float total = lineHeight * static_cast<float>(fitted.lines.size());
  const bool left = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::MiddleLeft;
  // Anchors not named below stay at the top. Horizontally, only the two left anchors align left
  // and the others are centred.
  float y = box.min.y;
  if (anchor == TextAnchor::MiddleLeft || anchor == TextAnchor::MiddleCenter) y = (box.min.y + box.max.y - total) * 0.5f;
  if (anchor == TextAnchor::LowerCenter) y = box.max.y - total;
  // Light means a channel sum above 1.5: the gold panel title (1 + 0.84 + 0.22 = 2.06) gets a
  // shadow, the dark ink of an input field (0.35) does not.
  const bool light = color.x + color.y + color.z > 1.5f;
  const ImU32 shadow = ToImColor(Color(0.0f, 0.0f, 0.0f, 0.55f * color.w));
  const float drop = std::max(1.0f, fitted.size * 0.06f);
  for (const std::string_view line : fitted.lines) {
    // Measured again at the fitted size, so each line is centred by its own width.
    const float width = measure(line, fitted.size);
    const float x = left ? box.min.x : (box.min.x + box.max.x - width) * 0.5f;
    if (light) list->AddText(font, fitted.size, ImVec2(x + drop, y + drop), shadow, line.data(), line.data() + line.size());
    list->AddText(font, fitted.size, ImVec2(x, y), ToImColor(color), line.data(), line.data() + line.size());
    y += lineHeight;
  }
}

// Lives for one frame and keeps a reference to the UiFrame, which must outlive it. It can be built
// only between ImGui::NewFrame and ImGui::Render, because it takes the frame's draw list in its
// constructor.
class Painter {
 public:
  Painter(const UiFrame& frame, ImFont* font)
      : frame_(frame), font_(font), scale_(UIRect::Scale(frame.screen)),
        list_(ImGui::GetBackgroundDrawList()) {}

  // Draws the parent before its children, so children lie on top. Returning early drops the whole
  // subtree, whereas a missing or disabled UIRect only skips the object's own control.
  void Visit(const GameObject& object) {
    if (!object.activeSelf()) return;
    // A button with a control laid over it (SELECT under BUY) does not show through it at all.
    if (const auto* button = object.GetComponent<Button>(); button && button->Covered()) return;
    const auto* rect = object.GetComponent<UIRect>();
    if (rect && rect->enabled()) DrawControl(object, *rect);
    // A scroll view clips what lies inside it to its own rectangle.
    const auto* scroll = object.GetComponent<ScrollRect>();
    const bool clip = rect && scroll && scroll->enabled();
    if (clip) {
      const Box box = ToBox(rect->Resolve(frame_.screen), frame_.screen.y);
      // `true` intersects this rectangle with the clip already in force, so a scroll view inside
      // another cannot draw outside the outer one.
      list_->PushClipRect(box.min, box.max, true);
    }
    for (const auto& child : object.children()) Visit(*child);
    // Popped only after the children, under the same condition as the push; an unmatched push or
    // pop would spoil the clipping of later controls.
    if (clip) list_->PopClipRect();
  }

  // The name labels and markers of the 3-D view, under the UI (see world_labels.h).
  void DrawWorldLabels(const Engine& engine) {
    const WorldLabels placed = LayOutWorldLabels(engine, frame_.screen, [this](const std::string& text, float size) {
      return font_->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x;
    });
    const float h = frame_.screen.y;
    for (const PlacedMarker& m : placed.markers) {
      // Points are flipped one by one here, as a marker is a triangle and not a rectangle for
      // ToBox.
      const ImVec2 tip(m.tip.x, h - m.tip.y), left(m.left.x, h - m.left.y), right(m.right.x, h - m.right.y);
      list_->AddTriangleFilled(left, right, tip, ToImColor(m.color));
      list_->AddTriangle(left, right, tip, ToImColor(Color(0.1f, 0.06f, 0.0f, 0.9f)), m.edge);
    }
    for (const PlacedLabel& label : placed.labels) {
      DrawText(list_, font_, label.size, label.text->text, ToBox(label.box, h), TextAnchor::MiddleCenter, label.color,
               false);
    }
  }

  void DrawOverlayLabels(const std::vector<GUILabel>& labels) {
    for (const GUILabel& label : labels) {
      const Box box{ImVec2(label.rect.x, label.rect.y),
                    ImVec2(label.rect.x + label.rect.width, label.rect.y + label.rect.height)};
      // A size given by the label is in screen pixels and is not scaled; only the default of 16
      // follows the screen.
      const float size = label.style.fontSize > 0 ? static_cast<float>(label.style.fontSize) : 16.0f * scale_;
      DrawText(list_, font_, size, label.text, box, label.style.alignment, label.style.textColor, true);
    }
  }

  void DrawHint() {
    if (frame_.hint.empty()) return;
    const float size = 26.0f * scale_;
    // One more line than there are newlines, so the backing grows with the text. At scale 1 two
    // lines take 26 * 1.1 * 2 = 57.2 pixels, and the text area ends 110 pixels above the bottom of
    // the screen.
    const auto lines = static_cast<float>(std::count(frame_.hint.begin(), frame_.hint.end(), '\n') + 1);
    const float height = size * 1.1f * lines;
    const float y = frame_.screen.y - 110.0f * scale_ - height;
    const ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, frame_.hint.c_str());
    const ImVec2 min((frame_.screen.x - extent.x) * 0.5f - 18.0f * scale_, y - 10.0f * scale_);
    const ImVec2 max((frame_.screen.x + extent.x) * 0.5f + 18.0f * scale_, y + height + 10.0f * scale_);
    list_->AddRectFilled(min, max, ToImColor(Color(0.0f, 0.0f, 0.0f, 0.55f)), 12.0f * scale_);
    DrawText(list_, font_, size, frame_.hint, {min, max}, TextAnchor::MiddleCenter, Color(1.0f), false);
  }

  // The window's panel over a darkened game, in the look of the game's own panels; dimmed, it
  // reads as a sign and nothing is focused.
  void DrawPanel() {
    if (!frame_.panel) return;
    const PanelView& panel = *frame_.panel;
    // The panel brings its own scale, which goes with the rectangles laid out in it, so scale_ is
    // not used here.
    const float scale = panel.scale;
    const float alpha = panel.dimmed ? 0.6f : 1.0f;
    list_->AddRectFilled(ImVec2(0, 0), ImVec2(frame_.screen.x, frame_.screen.y),
                         ToImColor(Color(0.0f, 0.0f, 0.0f, panel.dimmed ? 0.6f : 0.45f)));
    const Box box = ToBox(panel.rect, frame_.screen.y);
    DrawSprite(list_, "panel", box.min, box.max, kPanelColor, scale);
    DrawText(list_, font_, 44.0f * scale, panel.title, ToBox(panel.titleRect, frame_.screen.y),
             TextAnchor::MiddleCenter, Color(1.0f, 0.84f, 0.22f, alpha), false);
    for (const PanelRow& row : panel.rows) {
      const Box r = ToBox(row.rect, frame_.screen.y);
      const Color fill = row.focused ? kButtonColor : kQuietButtonColor;
      // Dimming darkens the fill rather than making it transparent, so the row stays opaque over
      // the panel.
      DrawSprite(list_, "button", r.min, r.max, Color(Vector3(fill) * alpha, 1.0f), scale);
      const Color ink = row.focused ? kButtonInk : Color(1.0f, 1.0f, 1.0f, alpha);
      // A row without a value is a plain button: its text is centred and it gets no arrows.
      if (row.value.empty()) {
        DrawText(list_, font_, 28.0f * scale, row.text, r, TextAnchor::MiddleCenter, ink, false);
        continue;
      }
      const Box lower = ToBox(row.lower, frame_.screen.y), raise = ToBox(row.raise, frame_.screen.y);
      // The label ends where the left arrow begins and the value sits between the two arrows, so
      // long text shrinks instead of running under them.
      DrawText(list_, font_, 28.0f * scale, row.text, {ImVec2(r.min.x + 18.0f * scale, r.min.y), ImVec2(lower.min.x, r.max.y)},
               TextAnchor::MiddleLeft, ink, false);
      DrawText(list_, font_, 28.0f * scale, row.value, {ImVec2(lower.max.x, r.min.y), ImVec2(raise.min.x, r.max.y)},
               TextAnchor::MiddleCenter, ink, false);
      for (const auto& [arrow, glyph] : {std::pair{lower, "<"}, std::pair{raise, ">"}}) {
        const float inset = 5.0f * scale;
        const Box inner{ImVec2(arrow.min.x + inset, arrow.min.y + inset), ImVec2(arrow.max.x - inset, arrow.max.y - inset)};
        DrawSprite(list_, "button", inner.min, inner.max, Color(Vector3(1.0f) * alpha, 1.0f), scale);
        DrawText(list_, font_, 30.0f * scale, glyph, inner, TextAnchor::MiddleCenter, kButtonInk, false);
      }
    }
  }

  void DrawStatsLine() {
    if (frame_.statsLine.empty()) return;
    // Kept at 12 pixels or more, so the line stays readable on a small screen.
    const float size = std::max(12.0f, 16.0f * scale_);
    const Box box{ImVec2(8.0f, frame_.screen.y - size * 1.6f), ImVec2(frame_.screen.x, frame_.screen.y)};
    DrawText(list_, font_, size, frame_.statsLine, box, TextAnchor::UpperLeft, Color(1.0f), false);
  }

 private:
  // One object may carry several components. They are painted from the background up: image,
  // scroll bar, stick, field, text, and the focus ring last so that nothing of the control hides
  // it.
  void DrawControl(const GameObject& object, const UIRect& rect) {
    const Box box = ToBox(rect.Resolve(frame_.screen), frame_.screen.y);
    const auto* image = object.GetComponent<Image>();
    const auto* button = object.GetComponent<Button>();
    if (image && image->enabled()) {
      Color color = image->color;
      if (button) color *= button->colors.normalColor * button->colors.colorMultiplier;
      // Darkens a button that cannot be pressed to 55 % of its brightness and leaves its alpha
      // alone.
      if (button && !button->interactable) color = Color(Vector3(color) * 0.55f, color.w);
      DrawSprite(list_, image->sprite, box.min, box.max, color, scale_);
    }
    if (const auto* bar = object.GetComponent<Scrollbar>(); bar && bar->enabled()) DrawScrollbar(*bar, box);
    if (const auto* stick = object.GetComponent<Joystick>(); stick && stick->enabled()) DrawJoystick(*stick, rect);
    if (const auto* field = object.GetComponent<InputField>(); field && field->enabled()) DrawField(*field, box);
    if (const auto* text = object.GetComponent<Text>(); text && text->enabled()) {
      // `shown`, when set, replaces the text on the screen without changing the text itself.
      DrawText(list_, font_, text->fontSize * scale_, text->shown.value_or(text->text), box, text->alignment, text->color,
               true);
    }
    // The null test matters: with nothing focused, focusedButton is null too, and each control
    // without a button would match it and get a ring.
    if (button && button == frame_.focusedButton) {
      const float pad = 6.0f * scale_;
      list_->AddRect(ImVec2(box.min.x - pad, box.min.y - pad), ImVec2(box.max.x + pad, box.max.y + pad),
                     ToImColor(Color(1.0f)), 14.0f * scale_, 0, std::max(2.0f, 4.0f * scale_));
    }
  }

  void DrawScrollbar(const Scrollbar& bar, const Box& box) {
    list_->AddRectFilled(box.min, box.max, ToImColor(Color(0.0f, 0.0f, 0.0f, 0.35f)), 6.0f * scale_);
    // The lower limit keeps a handle visible however long the content is.
    const float size = std::clamp(bar.size, 0.05f, 1.0f);
    const float value = std::clamp(bar.value, 0.0f, 1.0f);
    Box handle = box;
    if (box.height() >= box.width()) {  // vertical: value 0 at the bottom
      const float length = box.height() * size;
      // The handle travels over the part of the track it does not fill. On a track 200 pixels high
      // with size 0.25 it is 50 long and moves 150, so value 1 puts its top at the top of the
      // track.
      handle.max.y = box.max.y - (box.height() - length) * value;
      handle.min.y = handle.max.y - length;
    } else {
      const float length = box.width() * size;
      handle.min.x = box.min.x + (box.width() - length) * value;
      handle.max.x = handle.min.x + length;
    }
    list_->AddRectFilled(handle.min, handle.max, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.85f)), 6.0f * scale_);
  }

  // The stick where the drag began (at rest: low in the middle of its area), its knob pushed
  // along the stick's value.
  void DrawJoystick(const Joystick& stick, const UIRect& rect) {
    const ScreenRect area = rect.Resolve(frame_.screen);
    const float range = stick.handleRange * scale_;
    // Still in layout coordinates, with y upwards; the flip follows when `centre` is made.
    const Vector2 base = stick.dragging() ? stick.dragOrigin()
                                          : Vector2(area.x + area.width * 0.5f, area.y + std::min(area.height * 0.5f, range * 1.8f));
    const ImVec2 centre(base.x, frame_.screen.y - base.y);
    const Vector2 push = stick.Direction() * range;
    // The push is subtracted in y, because a positive value means up for the stick but down for
    // ImGui.
    const ImVec2 knob(centre.x + push.x, centre.y - push.y);
    const float alpha = stick.dragging() ? 0.85f : 0.5f;
    list_->AddCircleFilled(centre, range, ToImColor(Color(0.05f, 0.05f, 0.12f, 0.35f * alpha)), 48);
    list_->AddCircle(centre, range, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.7f * alpha)), 48, std::max(2.0f, 3.0f * scale_));
    list_->AddCircleFilled(knob, range * 0.45f, ToImColor(Color(1.0f, 1.0f, 1.0f, 0.8f * alpha)), 32);
  }

  void DrawField(const InputField& field, const Box& box) {
    const bool focused = frame_.focused == &field;
    const float size = box.height() * 0.6f;
    std::string shown = field.text;
    // The caret shows for the first 0.6 of each second. It goes into a copy, so it never enters
    // the field's text.
    if (focused && std::fmod(ImGui::GetTime(), 1.0) < 0.6) shown += "|";
    const Box inner{ImVec2(box.min.x + 10.0f * scale_, box.min.y), ImVec2(box.max.x - 10.0f * scale_, box.max.y)};
    // Tests the field's own text and not `shown`, or the placeholder would flicker with the caret.
    if (field.text.empty() && !field.placeholder.empty()) {
      DrawText(list_, font_, size * 0.8f, field.placeholder, inner, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.15f, 0.45f),
               false);
    }
    DrawText(list_, font_, size, shown, inner, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.15f, 1.0f), false);
    if (focused) list_->AddRect(box.min, box.max, ToImColor(Color(0.98f, 0.72f, 0.1f, 1.0f)), 4.0f * scale_, 0, 3.0f);
  }

  const UiFrame& frame_;
  ImFont* font_;
  float scale_;
  ImDrawList* list_;
};
}  // namespace

// Takes over the font atlas and starts the context, then the SDL backend, then the OpenGL one. On
// failure it sets `error` and returns null, and the destructor of the half-started object undoes
// the steps that succeeded.
std::unique_ptr<ImGuiUi> ImGuiUi::Create(void* sdlWindow, void* glContext, UiFontAtlas fonts, std::string& error) {
  IMGUI_CHECKVERSION();
  std::unique_ptr<ImGuiUi> ui(new ImGuiUi());
  ui->fonts_ = fonts.Take();
  // The context only borrows this atlas, so fonts_ must stay alive until the context is destroyed.
  ImGui::CreateContext(ui->fonts_.get());
  ImGuiIO& io = ImGui::GetIO();
  // Without these names ImGui writes no settings or log file to the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ui->platformStarted_ = ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext);
  // The renderer is tried only after the platform backend has started, so rendererStarted_ implies
  // platformStarted_.
  ui->rendererStarted_ = ui->platformStarted_ && ImGui_ImplOpenGL3_Init(kGlslVersion);
  if (!ui->rendererStarted_) {
    error = "the UI cannot start on this OpenGL context";
    return nullptr;
  }
  return ui;
}

// Only what started is shut down: the backends assert on a shutdown they never had.
ImGuiUi::~ImGuiUi() {
  if (rendererStarted_) ImGui_ImplOpenGL3_Shutdown();
  if (platformStarted_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();  // before the atlas it shares (fonts_)
}

float ImGuiUi::TextWidth(const std::string& text, float size) const {
  // The same font that Draw hands to the Painter, so widths agree with what is drawn. The atlas
  // must hold at least one font.
  ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x;
}

void ImGuiUi::Draw(const Engine& engine, const UiFrame& frame) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Set after the SDL backend's NewFrame, which writes the window's size here, and before
  // ImGui::NewFrame, which reads it. In another order the layout would follow the window instead
  // of `screen`.
  io.DisplaySize = ImVec2(frame.screen.x, frame.screen.y);  // the framebuffer drawn into, window or not
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  ImGui::NewFrame();
  Painter painter(frame, io.Fonts->Fonts[0]);
  painter.DrawWorldLabels(engine);
  for (const GameObject* root : UiRootsInDrawOrder(engine)) painter.Visit(*root);
  // Taking the labels also empties the list, so they are drawn in this frame and not again in the
  // next.
  painter.DrawOverlayLabels(GUI::TakeLabels());
  painter.DrawHint();
  painter.DrawPanel();
  painter.DrawStatsLine();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  drawCalls_ = 0;
  // Sums the draw commands of this frame's lists; ImGui starts a new command when, for example,
  // the clip rectangle changes, so scroll views can raise the count.
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}
