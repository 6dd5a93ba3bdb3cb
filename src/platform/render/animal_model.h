#pragma once
// The procedural animals: a bunny (long ears, round tail), a cat (pointed ears, long tail) and
// a bear (round ears, bigger and stouter), each built from simple shapes standing on the
// origin and facing +z, and posed from the animator's state: "Walk" bobs and swings the feet
// and arms, "Jump" squashes then stretches with the arms up, anything else breathes (idle).
// A cross-fade blends the previous state's pose into the current one.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/shape_mesh.h"

class Animator;

struct AnimalMotion {
  std::string state = "Idle";
  std::string previous = "Idle";
  float stateTime = 0.0f;
  float blend = 1.0f;  // 0 previous, 1 current
  double clock = 0.0;  // seconds, for motion that does not restart with a state (tail sway)
  static AnimalMotion Of(const Animator* animator, double clock);
};

enum class AnimalPaint { Skin, InnerEar, Nose, Tail };

struct AnimalPart {
  Shape shape;
  glm::mat4 local;  // in the model's space
  AnimalPaint paint;
};

// Clamps an out-of-range animal index to the bunny.
int ValidAnimal(int animal);
std::vector<AnimalPart> PoseAnimalBody(int animal, const AnimalMotion& motion);
// Where the face patch (Shape::FacePatch) sits on the posed head.
glm::mat4 PoseAnimalFace(int animal, const AnimalMotion& motion);
// The colour of a part given the skin colour.
Color AnimalPaintColor(AnimalPaint paint, int animal, const Color& skin);
