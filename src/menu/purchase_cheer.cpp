/*
 * Starts a half-second burst on request, then animates the running ones each frame until they are
 * hidden and dropped. Cheer records the rectangle it finds as the full size, and Update scales
 * from that record rather than from the current rectangle, so the growth does not compound.
 */
#include "menu/purchase_cheer.h"

#include <algorithm>

#include "match/stored_keys.h"
#include "platform/core/engine.h"

namespace {
// The burst's rectangle at `grow` of its full size about its centre.
void Size(UIRect& rect, const Anchors& full, float grow) {
  const Vector2 centre = (full.offsetMin + full.offsetMax) * 0.5f;
  rect.offsetMin = centre + (full.offsetMin - centre) * grow;
  rect.offsetMax = centre + (full.offsetMax - centre) * grow;
}
}  // namespace

void PurchaseCheer::Cheer(GameObject* burst) {
  if (AudioSource* s = source.get(); s && Stored::Sound.Get() != 1) {
    s->SetClip(clip);
    s->Play();
  }
  auto* rect = burst ? burst->GetComponent<UIRect>() : nullptr;
  if (!rect) return;
  const auto running = std::find_if(bursts_.begin(), bursts_.end(), [burst](const Burst& b) { return b.object.get() == burst; });
  if (running != bursts_.end()) {
    // `full` is kept: the rectangle is mid-growth now, and reading it again would record a wrong
    // size.
    running->elapsed = 0.0f;  // bought again at once: the burst starts over
  } else {
    bursts_.push_back({burst, {rect->anchorMin, rect->anchorMax, rect->offsetMin, rect->offsetMax}, 0.0f});
  }
  burst->SetActive(true);
}

void PurchaseCheer::Update() {
  for (Burst& b : bursts_) {
    GameObject* object = b.object.get();
    auto* rect = object ? object->GetComponent<UIRect>() : nullptr;
    b.elapsed += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, b.elapsed / kBurstSeconds);
    // Eases out from 0.4 of full size to 1.2; at t = 0.5 it is 0.4 + 0.8 * 0.75 = 1.0.
    if (rect) Size(*rect, b.full, 0.4f + 0.8f * (1.0f - (1.0f - t) * (1.0f - t)));
    if (auto* image = object ? object->GetComponent<Image>() : nullptr) image->color.w = 1.0f - t * t;
    if (object && t >= 1.0f) {
      // Restored before hiding, since the next Cheer takes this rectangle as the full size.
      if (rect) Size(*rect, b.full, 1.0f);
      object->SetActive(false);
    }
  }
  std::erase_if(bursts_, [](const Burst& b) { return !b.object.get() || b.elapsed >= kBurstSeconds; });
}
