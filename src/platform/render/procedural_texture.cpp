/*
 * Paints square RGBA textures from nothing but a name: a face when it starts with "face_", else
 * grey stripes, checks or spots on white, else plain white. PaintTexture gets a face's style from
 * FaceStyleOf and turns each pixel's centre into a point in the 0 to 1 square. PaintFace measures
 * that point's signed distance to each mark and lays the marks in turn on a Canvas, which holds
 * just that one pixel's colour, so later marks cover earlier ones.
 */
#include "platform/render/procedural_texture.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/parallel.h"

namespace {
using glm::vec2;
using glm::vec4;

// Clamping h to 0..1 keeps the nearest point between the ends, which gives a stroke round caps. a
// and b must differ, or the division is by zero.
float Segment(vec2 p, vec2 a, vec2 b) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Distance to the arc of a circle (centre c, radius r) between the angles a0 and a1 (radians).
float Arc(vec2 p, vec2 c, float r, float a0, float a1) {
  const vec2 d = p - c;
  float a = std::atan2(d.y, d.x);
  // atan2 gives -pi to pi, so a0 and a1 must lie in that range with a0 <= a1. Outside the sweep
  // the nearer end counts, which rounds the stroke's ends.
  if (a >= a0 && a <= a1) return std::abs(glm::length(d) - r);
  const vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0));
  const vec2 e1 = c + r * vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1));
}

// Zero on the outline and negative inside, but only approximate elsewhere unless the radii are
// equal: with radii 0.15 and 0.1, a point 0.15 beyond the long end reads (2 - 1) * 0.1 = 0.1.
// Neither radius may be 0.
float Ellipse(vec2 p, vec2 c, vec2 r) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); }

const vec4 kInk{0.08f, 0.06f, 0.08f, 1.0f};
const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kMouth{0.45f, 0.08f, 0.12f, 1.0f};
// The light rim round every opaque mark of a face, so that the dark lines read on a dark coat.
const vec4 kHalo{0.97f, 0.94f, 0.88f, 0.9f};
constexpr float kHaloWidth = 0.022f;  // of the face's width

class Canvas {
 public:
  explicit Canvas(float pixel) : aa_(pixel * 1.2f) {}
  // Lays `color` over what is there, where the distance `d` is below zero (soft edge). In the
  // halo pass an opaque mark is laid widened by the rim, in the halo's colour, and a
  // see-through one (a blush, a glint) not at all.
  void Fill(float d, vec4 color) {
    if (halo_) {
      if (color.w < 1.0f) return;
      d -= kHaloWidth;
      color = kHalo;
    }
    // Coverage falls from 1 to 0 across aa_ (1.2 pixels), centred on the outline, so d = 0 gives
    // half. Alpha only grows: half-covered ink over a halo of 0.9 gives 0.9 + 0.5 * 0.1 = 0.95.
    const float a = color.w * std::clamp(0.5f - d / aa_, 0.0f, 1.0f);
    out_ = vec4(glm::mix(vec3(out_), vec3(color), a), out_.w + a * (1.0f - out_.w));
  }
  void Stroke(float d, float width, const vec4& color) { Fill(d - width, color); }
  void Reset() { out_ = vec4(0.0f); }
  void SetHaloPass(bool on) { halo_ = on; }
  vec4 color() const { return out_; }

 private:
  using vec3 = glm::vec3;
  float aa_;
  bool halo_ = false;
  vec4 out_{0.0f};
};

const vec4 kTongue{0.95f, 0.45f, 0.55f, 1.0f};
const vec4 kBlush{1.0f, 0.55f, 0.62f, 0.55f};

// The order matters: white, rim, pupil, then the glint on top. look shifts pupil and glint
// together; the pupil stays inside the white while look is shorter than 0.45 of the radius, as
// Silly's 0.04 is against 0.12 * 0.45 = 0.054.
void Eye(Canvas& c, vec2 p, vec2 at, float radius, vec2 look) {
  c.Fill(glm::length(p - at) - radius, kWhite);
  c.Stroke(std::abs(glm::length(p - at) - radius), 0.008f, kInk);
  c.Fill(glm::length(p - (at + look)) - radius * 0.55f, kInk);
  c.Fill(glm::length(p - (at + look + vec2(-0.3f, 0.35f) * radius)) - radius * 0.18f, kWhite);
}

// A shut eye: the lower arc of a circle, like a smile.
void ClosedEye(Canvas& c, vec2 p, vec2 at, float radius) {
  // Raising the centre by 0.6 of the radius puts the arc's ends about level with `at` and its
  // lowest point 0.4 of the radius below.
  c.Stroke(Arc(p, at + vec2(0.0f, radius * 0.6f), radius, -3.14159f * 0.8f, -3.14159f * 0.2f), 0.014f, kInk);
}

// y grows upwards, so arcs over negative angles curve like a smile and those over positive ones
// like a frown.
void PaintFace(Canvas& c, vec2 p, FaceStyle style) {
  const vec2 left(0.31f, 0.6f), right(0.69f, 0.6f);
  const float pi = 3.14159265f;
  switch (style) {
    case FaceStyle::Happy:
      Eye(c, p, left, 0.11f, vec2(0.0f, -0.01f));
      Eye(c, p, right, 0.11f, vec2(0.0f, -0.01f));
      c.Stroke(Arc(p, vec2(0.5f, 0.36f), 0.14f, -pi * 0.85f, -pi * 0.15f), 0.018f, kInk);
      break;
    case FaceStyle::Angry:
      Eye(c, p, left, 0.1f, vec2(0.02f, -0.02f));
      Eye(c, p, right, 0.1f, vec2(-0.02f, -0.02f));
      c.Stroke(Segment(p, vec2(0.18f, 0.8f), vec2(0.42f, 0.72f)), 0.025f, kInk);
      c.Stroke(Segment(p, vec2(0.82f, 0.8f), vec2(0.58f, 0.72f)), 0.025f, kInk);
      c.Stroke(Arc(p, vec2(0.5f, 0.16f), 0.14f, pi * 0.2f, pi * 0.8f), 0.018f, kInk);
      break;
    case FaceStyle::Cool:
      c.Fill(Ellipse(p, left, vec2(0.15f, 0.1f)), kInk);
      c.Fill(Ellipse(p, right, vec2(0.15f, 0.1f)), kInk);
      c.Stroke(Segment(p, left, right), 0.02f, kInk);
      c.Fill(Ellipse(p, left + vec2(-0.05f, 0.04f), vec2(0.04f, 0.02f)), vec4(1.0f, 1.0f, 1.0f, 0.7f));
      c.Fill(Ellipse(p, right + vec2(-0.05f, 0.04f), vec2(0.04f, 0.02f)), vec4(1.0f, 1.0f, 1.0f, 0.7f));
      c.Stroke(Arc(p, vec2(0.56f, 0.38f), 0.12f, -pi * 0.75f, -pi * 0.3f), 0.018f, kInk);
      break;
    case FaceStyle::Sleepy:
      ClosedEye(c, p, left, 0.09f);
      ClosedEye(c, p, right, 0.09f);
      c.Fill(Ellipse(p, vec2(0.5f, 0.27f), vec2(0.05f, 0.06f)), kMouth);
      break;
    case FaceStyle::Surprised:
      Eye(c, p, left, 0.13f, vec2(0.0f));
      Eye(c, p, right, 0.13f, vec2(0.0f));
      c.Fill(Ellipse(p, vec2(0.5f, 0.25f), vec2(0.08f, 0.1f)), kMouth);
      break;
    case FaceStyle::Wink:
      Eye(c, p, left, 0.11f, vec2(0.0f, -0.01f));
      ClosedEye(c, p, right, 0.09f);
      // The larger of two distances is the overlap of both shapes, so the ellipse is cut flat at y
      // = 0.33. The tongue reaches down to 0.17, past the mouth's 0.21, and hangs out.
      c.Fill(std::max(Ellipse(p, vec2(0.5f, 0.33f), vec2(0.15f, 0.12f)), p.y - 0.33f), kMouth);
      c.Fill(std::max(Ellipse(p, vec2(0.5f, 0.23f), vec2(0.07f, 0.06f)), p.y - 0.33f), kTongue);
      break;
    case FaceStyle::Silly:
      Eye(c, p, left, 0.12f, vec2(0.04f, 0.0f));
      Eye(c, p, right, 0.12f, vec2(-0.04f, 0.0f));
      c.Stroke(Segment(p, vec2(0.34f, 0.34f), vec2(0.66f, 0.34f)), 0.018f, kInk);
      c.Fill(std::max(Ellipse(p, vec2(0.56f, 0.26f), vec2(0.08f, 0.1f)), p.y - 0.34f), kTongue);
      c.Stroke(Segment(p, vec2(0.56f, 0.3f), vec2(0.56f, 0.2f)), 0.006f, kMouth);
      break;
    case FaceStyle::Cute:
    // FaceStyleOf never returns Count; passed in directly, it is drawn as Cute.
    case FaceStyle::Count:
      c.Fill(Ellipse(p, vec2(0.17f, 0.42f), vec2(0.09f, 0.05f)), kBlush);
      c.Fill(Ellipse(p, vec2(0.83f, 0.42f), vec2(0.09f, 0.05f)), kBlush);
      Eye(c, p, left, 0.13f, vec2(0.0f, 0.02f));
      Eye(c, p, right, 0.13f, vec2(0.0f, 0.02f));
      // Two half circles that meet at x = 0.5 make a w-shaped mouth.
      c.Stroke(Arc(p, vec2(0.45f, 0.36f), 0.05f, -pi, 0.0f), 0.014f, kInk);
      c.Stroke(Arc(p, vec2(0.55f, 0.36f), 0.05f, -pi, 0.0f), 0.014f, kInk);
      break;
  }
}

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Rounds to the nearest step: 0.55 is 140.25, stored as 140.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

FaceStyle FaceStyleOf(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  static const std::pair<const char*, FaceStyle> kWords[] = {
      {"happy", FaceStyle::Happy}, {"smile", FaceStyle::Happy},     {"angry", FaceStyle::Angry},
      {"cool", FaceStyle::Cool},   {"glass", FaceStyle::Cool},      {"sleep", FaceStyle::Sleepy},
      {"surpri", FaceStyle::Surprised}, {"wow", FaceStyle::Surprised}, {"wink", FaceStyle::Wink},
      {"cute", FaceStyle::Cute},   {"blush", FaceStyle::Cute},      {"silly", FaceStyle::Silly},
      {"tongue", FaceStyle::Silly},
  };
  // Table order decides, not the position in the name: "wink_smile" is Happy.
  for (const auto& [word, style] : kWords) {
    if (Contains(lower, word)) return style;
  }
  uint32_t hash = 2166136261u;  // FNV-1a: a stable pick for every other name
  for (unsigned char ch : lower) hash = (hash ^ ch) * 16777619u;
  // The remainder stays below Count. Changing Count can move the picks of names that hold none of
  // the words.
  return static_cast<FaceStyle>(hash % static_cast<uint32_t>(FaceStyle::Count));
}

std::vector<uint8_t> PaintTexture(const std::string& name, int size) {
  // The buffer follows the clamped size: a request for 0 returns one pixel, 4 bytes.
  size = std::clamp(size, 1, 4096);
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 255);
  const bool face = name.rfind("face_", 0) == 0;
  const bool stripes = Contains(name, "stripe");
  const bool spots = Contains(name, "spot");
  const bool checks = Contains(name, "check");
  if (!face && !stripes && !spots && !checks) return pixels;
  const FaceStyle style = FaceStyleOf(face ? name.substr(5) : name);
  // Each pixel is its own: bands of rows are painted side by side.
  const int bands = PartCount(size, 32);
  RunParts(bands, [&](int band) {
    // A canvas carries state from call to call, so each band needs its own.
    Canvas canvas(1.0f / static_cast<float>(size));
    for (int y = PartStart(size, bands, band); y < PartStart(size, bands, band + 1); ++y) {
      for (int x = 0; x < size; ++x) {
        const vec2 p((x + 0.5f) / size, (y + 0.5f) / size);
        canvas.Reset();
        if (face) {
          // The whole face goes down in the halo colour first, so no mark's rim can cover a
          // neighbouring mark.
          canvas.SetHaloPass(true);
          PaintFace(canvas, p, style);
          canvas.SetHaloPass(false);
          PaintFace(canvas, p, style);
        } else {
          canvas.Fill(-1.0f, kWhite);
          const vec2 cell = glm::floor(p * 6.0f);
          // Eight stripes, six by six checks or five by five spots. Cell (2, 3) of the checks
          // gives 5 mod 2 = 1, grey.
          const float grey = stripes  ? (std::fmod(p.y * 8.0f, 1.0f) < 0.35f ? 1.0f : 0.0f)
                             : checks ? std::fmod(cell.x + cell.y, 2.0f)
                                      : (glm::length(glm::fract(p * 5.0f) - 0.5f) < 0.2f ? 1.0f : 0.0f);
          // grey serves as both distance and alpha: 1 covers the pixel fully, 0 leaves it white.
          canvas.Fill(-grey, vec4(0.55f, 0.55f, 0.55f, grey));
        }
        const vec4 c = canvas.color();
        uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
        px[0] = Byte(c.x);
        px[1] = Byte(c.y);
        px[2] = Byte(c.z);
        px[3] = Byte(c.w);
      }
    }
  });
  return pixels;
}
