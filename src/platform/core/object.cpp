#include "platform/core/object.h"

#include <cassert>

namespace {
using Slot = ObjectRegistry::Slot;

// The registry is never destroyed: objects owned by other statics (cached assets) release their
// slots during static destruction, whatever order it runs in.
std::vector<Slot>& Slots() {
  static auto* slots = new std::vector<Slot>(1);  // slot 0 stays empty: a default handle resolves to nothing
  return *slots;
}

std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>;
  return *free;
}
}  // namespace

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(const Object&) : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Release(id_); }

ObjectId ObjectRegistry::Register(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
    slots_ = slots.data();
    slotCount_ = static_cast<uint32_t>(slots.size());
    // The free list never holds more than every slot: room for that now, while objects are
    // made, so that releasing them later allocates nothing.
    if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void ObjectRegistry::Release(ObjectId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) {
    assert(false && "releasing an object that is not registered");
    return;
  }
  slots[id.slot].object = nullptr;
  ++slots[id.slot].generation;
  if (slots[id.slot].generation == 0) slots[id.slot].generation = 1;
  FreeSlots().push_back(id.slot);  // room made with the slot
}
