#pragma once
// Small blocks handed back for the next request of the same size instead of to the system. What
// a match makes and unmakes at a steady rate (a claimed tile's own material and its properties,
// the timed routine that ends a sinking tile) then stops allocating once the first few have come
// and gone. Blocks are never returned to the system. Under AddressSanitizer every block comes
// from the system and goes back to it, so use after release is still caught.
#include <cstddef>
#include <new>

// Whether blocks are recycled in this build (not under AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRecyclesBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kRecyclesBlocks = false;
#else
inline constexpr bool kRecyclesBlocks = true;
#endif
#else
inline constexpr bool kRecyclesBlocks = true;
#endif

void* TakeRecycledBlock(std::size_t size);
void GiveBackBlock(void* block, std::size_t size) noexcept;

// An allocator for node-based containers and allocate_shared: single objects are recycled,
// arrays go to the system.
template <class T>
struct RecyclingAllocator {
  using value_type = T;
  RecyclingAllocator() = default;
  template <class U>
  RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(TakeRecycledBlock(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1) {
      GiveBackBlock(p, sizeof(T));
    } else {
      ::operator delete(p);
    }
  }
  template <class U>
  bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }
};
