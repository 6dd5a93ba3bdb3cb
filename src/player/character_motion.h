#pragma once
// Body moves the player's two builds share: turning to a pointer drag, running forward by
// translation, and being held fast in the lava.
#include "platform/core/game_object.h"

class Rigidbody;

// With the pointer-movement axes (mx, my) both non-zero this frame: sets the body's velocity to
// (mx, vy, my) x 0.000001, keeping its vertical velocity, and turns the character towards the
// world direction (mx, 0, my) by the fraction turnRate x frame time (at most 1). A drag along one
// axis only changes nothing. True when it steered.
bool SteerByDrag(GameObject& character, Rigidbody* body, float mx, float my, float turnRate);

// Moves the character along its own forward direction by frame time x unitsPerSecond.
void RunForward(GameObject& character, float unitsPerSecond);

// The character stays where it is: its body turns kinematic and its capsule leaves the world.
void FreezeInLava(GameObject& character);

// What a bought Power level does in play: a bot the player runs into is shoved away from the
// player, level by level harder. Level 1 (the start, and anything below) adds nothing; each
// level above adds kPowerPushPerLevel of horizontal impulse, up to kMaxPowerPush.
inline constexpr float kPowerPushPerLevel = 0.6f;
inline constexpr float kMaxPowerPush = 12.0f;
float PowerPushImpulse(int powerLevel);
void PowerPush(const GameObject& player, Rigidbody& bot, int powerLevel);
