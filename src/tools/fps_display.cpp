#include "tools/fps_display.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/gui.h"

namespace {
constexpr float kSmoothing = 0.1f;  // weight of the newest frame
const Color kTextColor{0.0f, 0.0f, 0.5f, 1.0f};

// Rounds half away from zero to `decimals` places, as the overlay's number format does.
double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// "16.7 ms (60 fps)"; before anything has been measured the rate reads "--".
std::string FrameText(float deltaTime) {
  const float ms = deltaTime * 1000.0f;
  const float fps = 1.0f / deltaTime;
  char text[64];
  if (deltaTime > 0.0f && std::isfinite(fps)) {
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", Rounded(ms, 1), Rounded(fps, 0));
  } else {
    std::snprintf(text, sizeof text, "%.1f ms (-- fps)", Rounded(ms, 1));
  }
  return text;
}
}  // namespace

void FPSDisplay::Update() {
  const float frame = Time::drawnDeltaTime();  // the game's own frames are fixed ticks
  if (!std::isfinite(frame)) return;  // one bad reading must not poison the average for good
  deltaTime += (frame - deltaTime) * kSmoothing;
}

void FPSDisplay::OnGUI() {
  const int w = Screen::width();
  const int h = Screen::height();
  const int s = h * 2 / 100;
  GUIStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSize = s;
  style.textColor = kTextColor;
  const ScreenRect rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(s)};
  GUI::Label(rect, FrameText(deltaTime), style);
}
