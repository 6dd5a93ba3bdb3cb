#include "platform/core/tick_clock.h"

#include <algorithm>
#include <cmath>

namespace {
// A clock read at exact multiples of the tick (a test's 60 Hz) falls a hair short of them.
constexpr double kTolerance = 1e-9;
}  // namespace

int TickClock::Advance(double seconds) {
  if (seconds > 0.0) left_ += seconds;
  const double whole = std::floor((left_ + kTolerance) / kTickSeconds);
  const int due = whole > kMaxTicksPerDraw ? kMaxTicksPerDraw : static_cast<int>(whole);
  if (whole > kMaxTicksPerDraw) left_ = due * static_cast<double>(kTickSeconds);  // the rest is dropped
  left_ = std::max(0.0, left_ - due * static_cast<double>(kTickSeconds));
  return due;
}

float TickClock::blend() const { return std::clamp(static_cast<float>(left_ / kTickSeconds), 0.0f, 1.0f); }
