#include "platform/ui/world_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/core/scene_index.h"
#include "platform/ui/label_occlusion.h"
#include "platform/ui/world_marker.h"

namespace {
// Name labels: letter height in world units, pixel bounds at the reference resolution (below
// the lower one a label is left out), and the camera distances over which they fade out.
constexpr float kLabelHeight = 0.3f;
constexpr float kMaxLabelPixels = 20.0f;
constexpr float kMinLabelPixels = 7.0f;
constexpr float kFadeStart = 14.0f;
constexpr float kFadeEnd = 30.0f;
// Markers: the gap under the tip and the bounds of the height, reference pixels.
constexpr float kMarkerGap = 3.0f;
constexpr float kMinMarkerPixels = 16.0f;
constexpr float kMaxMarkerPixels = 34.0f;

bool OverlapsAny(const ScreenRect& r, const std::vector<ScreenRect>& others) {
  return std::any_of(others.begin(), others.end(), [&r](const ScreenRect& o) { return o.Overlaps(r); });
}

// The objects that carry a text or a marker, in scene order.
std::vector<GameObject*> LabelledObjects(const Engine& engine) {
  std::vector<GameObject*> objects;
  for (const Text* t : engine.Components<Text>()) objects.push_back(t->gameObject());
  const auto texts = static_cast<std::ptrdiff_t>(objects.size());
  for (const WorldMarker* m : engine.Components<WorldMarker>()) objects.push_back(m->gameObject());
  auto before = [](const GameObject* a, const GameObject* b) { return SceneIndex::Before(*a, *b); };
  std::inplace_merge(objects.begin(), objects.begin() + texts, objects.end(), before);
  objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
  return objects;
}

void CollectShown(const GameObject& object, std::vector<std::string>& names) {
  if (!object.activeSelf()) return;
  if (UiTextShown(object)) names.push_back(object.name());
  for (const auto& child : object.children()) CollectShown(*child, names);
}
}  // namespace

bool UiTextShown(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const auto* rect = object.GetComponent<UIRect>();
  const auto* text = object.GetComponent<Text>();
  return rect && rect->enabled() && text && text->enabled() && !text->text.empty();
}

float ApproximateTextWidth(const std::string& text, float size) { return 0.62f * size * static_cast<float>(text.size()); }

WorldLabels LayOutWorldLabels(const Engine& engine, const Vector2& screen, const TextWidth& width) {
  WorldLabels out;
  Camera* camera = Camera::main();
  if (!camera) return out;
  const CameraView view = CameraView::DrawnOf(*camera, screen);  // where the window draws it
  const float scale = UIRect::Scale(screen);
  // Labels keep clear of every panel, button and line of the UI; a marker only of panels and
  // buttons, so the countdown's big letters never hide which animal is the player's.
  const std::vector<ScreenRect> covered = CoveredByUi(engine, screen);
  const std::vector<ScreenRect> panels = CoveredByUi(engine, screen, false);
  struct Candidate {
    PlacedLabel label;
    float distance;
  };
  std::vector<Candidate> candidates;
  for (GameObject* holder : LabelledObjects(engine)) {
    const GameObject& object = *holder;
    if (!object.activeInHierarchy() || object.GetComponent<UIRect>()) continue;
    const auto* text = object.GetComponent<Text>();
    const auto* marker = object.GetComponent<WorldMarker>();
    const bool hasText = text && text->enabled() && !text->text.empty();
    const bool hasMarker = marker && marker->enabled();
    if (!hasText && !hasMarker) continue;
    const Vector3 at = object.transform().DrawnPose().position;
    const std::optional<Vector2> pixel = view.WorldToScreen(at);
    const std::optional<Vector2> above = view.WorldToScreen(at + vec3::kUp);
    if (!pixel || !above) continue;
    const float unit = std::abs(above->y - pixel->y);  // pixels per world unit here
    const float distance = glm::length(at - view.position());
    if (hasMarker) {
      const float h = std::clamp(marker->height * unit, kMinMarkerPixels * scale, kMaxMarkerPixels * scale);
      const float w = h * 0.9f;
      const Vector2 tip(pixel->x, pixel->y + kMarkerGap * scale);
      const PlacedMarker m{tip, tip + Vector2(-w * 0.5f, h), tip + Vector2(w * 0.5f, h), marker->color,
                           std::max(1.5f, h * 0.09f)};
      if (!OverlapsAny({m.left.x, tip.y, w, h}, panels)) out.markers.push_back(m);
    }
    const float fade = std::clamp((kFadeEnd - distance) / (kFadeEnd - kFadeStart), 0.0f, 1.0f);
    const float size = std::min(kLabelHeight * unit, kMaxLabelPixels * scale);
    if (!hasText || fade <= 0.0f || size < kMinLabelPixels) continue;
    if (const auto* occlusion = object.GetComponent<LabelOcclusion>(); occlusion && occlusion->Hidden(at, *camera)) {
      continue;
    }
    const float extent = width(text->text, size);
    const ScreenRect box{pixel->x - extent * 0.5f, pixel->y - size * 0.55f, extent, size * 1.1f};
    if (OverlapsAny(box, covered)) continue;
    Color color = text->color;
    color.w *= fade;
    candidates.push_back({{&object, text, box, color, size}, distance});
  }
  // Nearest first; a label that would overlap one already placed is left out, so names never
  // pile up into an unreadable heap.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<ScreenRect> placed;
  for (const Candidate& c : candidates) {
    if (OverlapsAny(c.label.box, placed)) continue;
    placed.push_back(c.label.box);
    out.labels.push_back(c.label);
  }
  return out;
}

std::vector<std::string> DrawnLabels(const Engine& engine, const Vector2& screen, const TextWidth& width) {
  std::vector<std::string> names;
  for (const GameObject* root : UiRootsInDrawOrder(engine)) CollectShown(*root, names);
  for (const PlacedLabel& label : LayOutWorldLabels(engine, screen, width).labels) names.push_back(label.object->name());
  return names;
}
