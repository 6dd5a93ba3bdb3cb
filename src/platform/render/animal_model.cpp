#include "platform/render/animal_model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/animator.h"

namespace {
constexpr float kTau = 6.28318530718f;

// The pose of one state at one moment, in a form that blends linearly.
struct PoseParams {
  float bob = 0.0f;     // lift of the whole body
  float lean = 0.0f;    // forward lean, degrees
  float squash = 1.0f;  // vertical scale of body and head (volume kept)
  float swing = 0.0f;   // -1..1: which foot is ahead
  float step = 0.0f;    // how high the foot ahead comes off the ground
  float tuck = 0.0f;    // both feet drawn up (in the air)
  float armsUp = 0.0f;  // 0 down, 1 raised
};

PoseParams PoseOf(const std::string& state, float t) {
  PoseParams p;
  if (state == "Walk") {
    const float phase = kTau * 2.0f * t;  // two steps a second each foot
    p.swing = std::sin(phase);
    p.bob = std::abs(std::sin(phase)) * 0.07f;
    p.step = 0.06f;
    p.lean = 9.0f;
    p.squash = 1.0f - 0.05f * std::cos(2.0f * phase);
  } else if (state == "Jump") {
    // Crouch for a moment, then stretch out and settle while airborne.
    constexpr float kCrouch = 0.12f;
    p.squash = t < kCrouch ? 1.0f - 0.22f * (t / kCrouch) : 1.0f + 0.16f * std::exp(-(t - kCrouch) * 4.0f);
    p.armsUp = std::min(1.0f, t / kCrouch);
    p.tuck = 0.08f;
    p.lean = -4.0f;
  } else {
    p.squash = 1.0f + 0.025f * std::sin(kTau * 0.7f * t);
  }
  return p;
}

PoseParams Blend(const PoseParams& a, const PoseParams& b, float w) {
  auto mix = [w](float x, float y) { return x + (y - x) * w; };
  return {mix(a.bob, b.bob), mix(a.lean, b.lean), mix(a.squash, b.squash), mix(a.swing, b.swing),
          mix(a.step, b.step), mix(a.tuck, b.tuck), mix(a.armsUp, b.armsUp)};
}

PoseParams PoseAt(const AnimalMotion& m) {
  const PoseParams current = PoseOf(m.state, m.stateTime);
  if (m.blend >= 1.0f) return current;
  return Blend(PoseOf(m.previous, m.stateTime), current, std::clamp(m.blend, 0.0f, 1.0f));
}

// Proportions of each animal, in its own units before `scale`.
struct Proportions {
  float scale;
  Vector3 body;  // ellipsoid size
  float bodyY;
  Vector3 head;
  float headY;
  Vector3 arm;
  float footLength;
};

const Proportions& ProportionsOf(int animal) {
  static const Proportions kAll[3] = {
      {1.0f, {0.46f, 0.50f, 0.42f}, 0.33f, {0.50f, 0.46f, 0.46f}, 0.80f, {0.10f, 0.20f, 0.10f}, 0.26f},
      {0.95f, {0.42f, 0.48f, 0.38f}, 0.32f, {0.54f, 0.44f, 0.44f}, 0.78f, {0.09f, 0.20f, 0.09f}, 0.22f},
      {1.3f, {0.58f, 0.58f, 0.52f}, 0.34f, {0.52f, 0.47f, 0.46f}, 0.82f, {0.13f, 0.22f, 0.13f}, 0.24f},
  };
  return kAll[ValidAnimal(animal)];
}

glm::mat4 Place(const Vector3& at, const Vector3& size, float rollDegrees = 0.0f, float pitchDegrees = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
  if (rollDegrees != 0.0f) m = glm::rotate(m, glm::radians(rollDegrees), Vector3(0, 0, 1));
  if (pitchDegrees != 0.0f) m = glm::rotate(m, glm::radians(pitchDegrees), Vector3(1, 0, 0));
  return glm::scale(m, size);
}

// The whole model's motion: lift, lean about the feet, squash of the upper body.
struct Frame {
  glm::mat4 root;   // bob, lean and the animal's scale
  glm::mat4 upper;  // root plus the squash, for body, head and everything on the head
};

Frame FrameOf(int animal, const PoseParams& p) {
  const Proportions& pr = ProportionsOf(animal);
  glm::mat4 root = glm::translate(glm::mat4(1.0f), Vector3(0.0f, p.bob, 0.0f));
  root = glm::rotate(root, glm::radians(p.lean), Vector3(1, 0, 0));
  root = glm::scale(root, Vector3(pr.scale));
  const float wide = 1.0f / std::sqrt(std::max(p.squash, 0.1f));
  return {root, glm::scale(root, Vector3(wide, p.squash, wide))};
}
}  // namespace

AnimalMotion AnimalMotion::Of(const Animator* animator, double clock) {
  AnimalMotion m;
  m.clock = clock;
  if (!animator) return m;
  m.state = animator->state();
  m.previous = animator->previousState();
  m.stateTime = animator->stateTime();
  m.blend = animator->blend();
  return m;
}

int ValidAnimal(int animal) { return animal >= 0 && animal <= 2 ? animal : 0; }

std::vector<AnimalPart> PoseAnimalBody(int animal, const AnimalMotion& motion) {
  animal = ValidAnimal(animal);
  const Proportions& pr = ProportionsOf(animal);
  const PoseParams p = PoseAt(motion);
  const Frame f = FrameOf(animal, p);
  std::vector<AnimalPart> parts;
  auto add = [&parts](const glm::mat4& frame, Shape shape, const glm::mat4& local, AnimalPaint paint) {
    parts.push_back({shape, frame * local, paint});
  };

  // Feet swing opposite each other; the lifted foot is the one ahead.
  for (float side : {-1.0f, 1.0f}) {
    const float swing = p.swing * side;
    const Vector3 at(side * 0.12f, 0.045f + std::max(0.0f, swing) * p.step + p.tuck, 0.03f + swing * 0.12f);
    add(f.root, Shape::Sphere, Place(at, Vector3(0.16f, 0.09f, pr.footLength)), AnimalPaint::Skin);
  }
  add(f.upper, Shape::Sphere, Place(Vector3(0.0f, pr.bodyY, 0.0f), pr.body), AnimalPaint::Skin);
  add(f.upper, Shape::Sphere, Place(Vector3(0.0f, pr.headY, 0.02f), pr.head), AnimalPaint::Skin);
  // Arms swing against the feet, or go up in a jump.
  for (float side : {-1.0f, 1.0f}) {
    const float raise = p.armsUp * 120.0f;
    const Vector3 at(side * (pr.body.x * 0.5f + 0.02f), pr.bodyY + 0.06f + p.armsUp * 0.12f,
                     0.02f - p.swing * side * 0.07f);
    add(f.upper, Shape::Sphere, Place(at, pr.arm, side * (15.0f + raise)), AnimalPaint::Skin);
  }

  const float top = pr.headY + pr.head.y * 0.5f;
  const float sway = std::sin(static_cast<float>(motion.clock) * 3.0f);
  switch (animal) {
    case 0:  // bunny: two long upright ears, a round white tail
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 ear(side * 0.1f, top + 0.2f, -0.03f);
        const float roll = side * -8.0f;
        add(f.upper, Shape::Sphere, Place(ear, Vector3(0.12f, 0.5f, 0.07f), roll), AnimalPaint::Skin);
        add(f.upper, Shape::Sphere, Place(ear + Vector3(0.0f, 0.0f, 0.03f), Vector3(0.06f, 0.38f, 0.03f), roll),
            AnimalPaint::InnerEar);
      }
      add(f.upper, Shape::Sphere, Place(Vector3(0.0f, 0.26f, -0.22f), Vector3(0.15f)), AnimalPaint::Tail);
      break;
    case 1:  // cat: pointed ears and a long tail curling up behind
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 ear(side * 0.15f, top - 0.06f, 0.0f);
        const float roll = side * -18.0f;
        add(f.upper, Shape::Cone, Place(ear, Vector3(0.17f, 0.22f, 0.09f), roll), AnimalPaint::Skin);
        add(f.upper, Shape::Cone, Place(ear + Vector3(0.0f, 0.01f, 0.025f), Vector3(0.09f, 0.15f, 0.04f), roll),
            AnimalPaint::InnerEar);
      }
      add(f.root, Shape::Capsule, Place(Vector3(sway * 0.02f, 0.22f, -0.27f), Vector3(0.07f, 0.12f, 0.07f), 0.0f, -60.0f),
          AnimalPaint::Skin);
      add(f.root, Shape::Capsule,
          Place(Vector3(sway * 0.05f, 0.42f, -0.4f), Vector3(0.065f, 0.13f, 0.065f), sway * 12.0f, -10.0f),
          AnimalPaint::Tail);
      break;
    default:  // bear: round ears, a stub of a tail
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 ear(side * 0.19f, top - 0.04f, -0.02f);
        add(f.upper, Shape::Sphere, Place(ear, Vector3(0.17f, 0.17f, 0.09f)), AnimalPaint::Skin);
        add(f.upper, Shape::Sphere, Place(ear + Vector3(0.0f, -0.005f, 0.03f), Vector3(0.09f, 0.09f, 0.04f)),
            AnimalPaint::InnerEar);
      }
      add(f.upper, Shape::Sphere, Place(Vector3(0.0f, 0.24f, -0.26f), Vector3(0.12f)), AnimalPaint::Tail);
      break;
  }
  // The nose, in the middle of the face.
  add(f.upper, Shape::Sphere, Place(Vector3(0.0f, pr.headY - 0.02f, 0.02f + pr.head.z * 0.5f + 0.01f), Vector3(0.06f, 0.045f, 0.05f)),
      AnimalPaint::Nose);
  return parts;
}

glm::mat4 PoseAnimalFace(int animal, const AnimalMotion& motion) {
  animal = ValidAnimal(animal);
  const Proportions& pr = ProportionsOf(animal);
  const Frame f = FrameOf(animal, PoseAt(motion));
  const float front = 0.02f + pr.head.z * 0.5f - 0.035f;
  return f.upper * Place(Vector3(0.0f, pr.headY + 0.01f, front), Vector3(pr.head.x * 0.72f, pr.head.y * 0.72f, 0.12f));
}

Color AnimalPaintColor(AnimalPaint paint, int animal, const Color& skin) {
  switch (paint) {
    case AnimalPaint::Skin: return skin;
    case AnimalPaint::InnerEar:
      return ValidAnimal(animal) == 2 ? Color(Vector3(skin) * 0.6f, 1.0f) : Color(0.98f, 0.68f, 0.74f, 1.0f);
    case AnimalPaint::Nose:
      return ValidAnimal(animal) == 0 ? Color(0.95f, 0.45f, 0.55f, 1.0f) : Color(0.15f, 0.1f, 0.1f, 1.0f);
    case AnimalPaint::Tail:
      return ValidAnimal(animal) == 0 ? Color(glm::mix(Vector3(skin), Vector3(1.0f), 0.7f), 1.0f) : skin;
  }
  return skin;
}
