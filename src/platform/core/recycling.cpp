#include "platform/core/recycling.h"

#include <array>

namespace {
// Sizes up to kLargest bytes, in steps of kStep; larger blocks go to the system.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLargest = 1024;

struct FreeBlock {
  FreeBlock* next;
};

// One list per size step and thread: the game runs on one thread, and a block given back on
// another simply serves that thread.
thread_local std::array<FreeBlock*, kLargest / kStep> g_free{};

std::size_t StepOf(std::size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* TakeRecycledBlock(std::size_t size) {
  const std::size_t step = StepOf(size);
  if (!kRecyclesBlocks || step == 0 || step > g_free.size()) return ::operator new(size);
  FreeBlock*& head = g_free[step - 1];
  if (!head) return ::operator new(step * kStep);
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void GiveBackBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t step = StepOf(size);
  if (!kRecyclesBlocks || step == 0 || step > g_free.size()) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = g_free[step - 1];
  g_free[step - 1] = freed;
}
