/*
 * Spreads numbered parts over threads, with the caller working too, and joins them all before
 * returning.
 */
#include "platform/core/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

void RunParts(int parts, const std::function<void(int part)>& work) {
  std::vector<std::thread> threads;
#ifndef __EMSCRIPTEN__
  for (int part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(work, part);
    } catch (const std::system_error&) {
      break;  // no more threads: the caller runs the rest
    }
  }
#endif
  if (parts > 0) work(0);
  // With 4 parts and one thread started, parts 2 and 3 run here.
  for (int part = 1 + static_cast<int>(threads.size()); part < parts; ++part) work(part);
  for (std::thread& t : threads) t.join();
}

int PartCount(int count, int least) {
  constexpr int kMostParts = 8;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The division rounds down, so 100 items at 30 each give 3 parts, cores allowing.
  return std::clamp(count / std::max(least, 1), 1, std::min(cores, kMostParts));
}
