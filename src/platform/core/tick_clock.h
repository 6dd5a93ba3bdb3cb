#pragma once
// The game's fixed tick: it advances in steps of kTickSeconds whatever the display's rate. A
// drawn frame hands over the real time since the last one; the clock says how many ticks are
// due (several on a slow display, often none on a fast one) and how far the time left over has
// gone towards the next tick, which is how far a drawn pose sits between the last two ticks.
// More than kMaxTicksPerDraw due at once (a stall, a display slower than 15 Hz) runs that many
// and drops the rest: the game slows down rather than falling further and further behind.
inline constexpr float kTickSeconds = 1.0f / 60.0f;

class TickClock {
 public:
  static constexpr int kMaxTicksPerDraw = 4;

  // The ticks due after `seconds` more of real time (a negative time counts as none).
  int Advance(double seconds);
  // How far the time left over is towards the next tick, 0 to 1.
  float blend() const;

 private:
  double left_ = kTickSeconds;  // the first drawn frame always ticks: the scene starts before it shows
};
