#include "platform/render/sky_reach.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kUpright = 1e-4f;
constexpr int kMarginRows = 2;  // kept for the sky below the row found: rounding at the edge

struct Sheet {
  glm::vec2 centre, half;  // in x and z
  float top = 0.0f, bottom = 0.0f;
};

// Whether the ray through pixel centre `pixel` meets the sheet's waved surface in front of the
// far plane: it crosses both the highest and the lowest the surface reaches inside the sheet,
// so it meets the surface between them, and the lower crossing lies nearer than the far plane.
bool Covers(const Sheet& s, const CameraView& camera, const glm::mat4& inverse, const glm::mat4& viewProj,
            const Vector2& pixel) {
  const Vector2 ndc = pixel / camera.screen() * 2.0f - 1.0f;
  const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  const Vector3 from = Vector3(nearPoint) / nearPoint.w;
  const Vector3 along = Vector3(farPoint) / farPoint.w - from;
  if (from.y <= s.top || along.y >= 0.0f) return false;
  for (const float y : {s.top, s.bottom}) {
    const Vector3 at = from + along * ((y - from.y) / along.y);
    if (std::abs(at.x - s.centre.x) >= s.half.x || std::abs(at.z - s.centre.y) >= s.half.y) return false;
    if (y == s.bottom) {
      const glm::vec4 clip = viewProj * glm::vec4(at, 1.0f);
      if (clip.w <= 0.0f || clip.z / clip.w >= 0.999f) return false;
    }
  }
  return true;
}
}  // namespace

int SkyLowestRow(const CameraView& camera, const std::vector<glm::mat4>& sheets, float wave) {
  const glm::mat4 viewProj = camera.viewProjection();
  const glm::mat4 inverse = glm::inverse(viewProj);
  const int rows = static_cast<int>(camera.screen().y);
  const float columns[] = {0.5f, camera.screen().x - 0.5f};
  int lowest = 0;
  for (const glm::mat4& m : sheets) {
    if (std::abs(m[0].y) > kUpright || std::abs(m[2].y) > kUpright || std::abs(m[0].z) > kUpright ||
        std::abs(m[2].x) > kUpright || std::abs(m[1].x) > kUpright || std::abs(m[1].z) > kUpright) {
      continue;
    }
    const Sheet s{{m[3].x, m[3].z}, {std::abs(m[0].x) * 0.5f, std::abs(m[2].z) * 0.5f}, m[3].y + wave, m[3].y - wave};
    // What one sheet covers on the screen is convex (the rays that cross both of its planes
    // inside it, nearer than the far plane): covered at the bottom of both edge columns and up
    // to a row on each, it covers every pixel below the lower of the two rows.
    int covered = rows;
    for (const float x : columns) {
      auto coversRow = [&](int row) { return Covers(s, camera, inverse, viewProj, Vector2(x, row + 0.5f)); };
      // Rows [0, low) are covered, row `high` (or the top) is not known to be.
      int low = coversRow(0) ? 1 : 0, high = low == 0 ? 0 : rows;
      while (low < high) {
        const int mid = (low + high) / 2;
        if (coversRow(mid)) {
          low = mid + 1;
        } else {
          high = mid;
        }
      }
      covered = std::min(covered, low);
    }
    lowest = std::max(lowest, covered - kMarginRows);
  }
  return std::clamp(lowest, 0, rows);
}
