#pragma once
// Plays the player the way a person does: holds the pointer down and drags it in the direction
// the character should run. Each frame of a match it weighs a ring of headings by probing the
// floor ahead with ray casts (untouched tiles good, claimed tiles poor, no floor bad, a wall or
// a bot straight ahead bad) and keeps near its current heading; it lifts its finger to re-grab
// at the middle of the screen when the drag nears an edge. Outside a match it lets go.
#include "platform/core/math.h"
#include "platform/input/input.h"

class Tunables;

class Autopilot {
 public:
  Autopilot(ScriptedInput& input, const Tunables& tunables, Vector2 screen = {1280.0f, 720.0f});

  // This frame's hand on the screen; call before the engine's frame.
  void Steer();

 private:
  Vector3 ChooseHeading(const Vector3& feet) const;
  float Score(const Vector3& feet, const Vector3& heading) const;
  void Drag(const Vector3& heading);
  void LetGo();

  ScriptedInput& input_;
  Vector2 screen_;
  int directions_;
  float lookAhead_;
  int probes_;
  float probeDepth_;
  float wallProbe_;
  float keepHeading_;
  float dragPixels_;
  Vector3 heading_{0.0f, 0.0f, 1.0f};
};
