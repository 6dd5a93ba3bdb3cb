#pragma once
// A job split into parts that share nothing (rows of a texture or of an image), run side by
// side: part 0 on the caller's thread, each other part on a thread of its own where one can be
// started (the browser build starts none), else in turn on the caller's. Returns when every part
// has run once. The work must not throw.
#include <functional>

void RunParts(int parts, const std::function<void(int part)>& work);

// How many parts `count` items make with at least `least` items in each: at least one, at most
// one a core and eight.
int PartCount(int count, int least);

// The first of `count` items that part `part` of `parts` takes: the parts take runs of nearly
// equal length, in order.
inline int PartStart(int count, int parts, int part) {
  return static_cast<int>(static_cast<long long>(count) * part / parts);
}
