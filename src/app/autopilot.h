#pragma once
// Plays the player the way a person does: holds the pointer down and drags it in the direction
// the character should run. Each frame of a match it weighs a ring of headings. For each it
// traces the arc the character would run while it turns from where it faces now towards that
// heading (the character turns only part of the way each frame), and probes the floor along
// the arc with ray casts: untouched tiles good, claimed tiles poor, no floor bad and the end of
// the arc; a wall or a bot straight ahead is bad too. In the air it probes deeper, for the floor
// it will land on. It keeps near its current heading, and lifts its finger to re-grab at the
// middle of the screen when the drag nears an edge. Outside a match it lets go.
// A heading is given up as soon as even untouched tiles on all its remaining probes could not
// lift it above the best so far, so most frames cast only the rays of the heading it keeps.
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

class Tunables;

class Autopilot {
 public:
  Autopilot(ScriptedInput& input, const Tunables& tunables, Vector2 screen = {1280.0f, 720.0f});

  // This frame's hand on the screen; call before the engine's frame.
  void Steer();

 private:
  struct Heading {
    Vector3 direction;
    float yaw;  // its angle about the vertical, 0 along +z
  };
  Vector3 ChooseHeading(const Vector3& feet, const Vector3& facing) const;
  // The heading's score, or at most `toBeat` once it is plain that it cannot score higher.
  float Score(const Vector3& feet, float facingYaw, const Heading& heading, float depth, float toBeat) const;
  void Drag(const Vector3& heading);
  void LetGo();

  ScriptedInput& input_;
  Vector2 screen_;
  int directions_;
  float lookAhead_;
  int probes_;
  float probeDepth_;
  float fallDepth_;
  float wallProbe_;
  float keepHeading_;
  float turnRate_;
  float runSpeed_;
  float dragPixels_;
  // The arc's walk: steps between two probes, their length, and the share of the turn still
  // left after each.
  int stepsPerProbe_;
  float arcStep_;
  float arcDecay_;
  std::vector<float> bestFrom_;  // [k]: the most probes k.. can still add
  std::vector<Heading> ring_;    // the headings weighed each frame
  Vector3 heading_{0.0f, 0.0f, 1.0f};
};
