#pragma once
// Identity of everything that lives in the scene (game objects and components) and the checked
// handles that refer to it across frames. A handle holds a slot and a generation; when the object
// is destroyed its slot's generation moves on, so every old handle tests false from then on.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with an identity of its own
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// The table behind the handles.
class ObjectRegistry {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

  // Inline: every handle's get() comes through here, hundreds of times a frame.
  static Object* Resolve(ObjectId id) {
    if (id.generation == 0 || id.slot >= slotCount_) return nullptr;
    const Slot& slot = slots_[id.slot];
    return slot.generation == id.generation ? slot.object : nullptr;
  }

 private:
  friend class Object;
  static ObjectId Register(Object* object);
  static void Release(ObjectId id);
  // The table's storage as Resolve reads it, kept by Register whenever the table grows (empty
  // until the first object is made, so a handle made before then resolves to nothing).
  static inline const Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;
};

// Raised when game code reaches through a handle whose object is gone. The engine catches it
// around every hook call and logs it, so one failing behaviour does not stop the frame.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  // The object, or nullptr once it has been destroyed.
  T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* object = get();
    if (!object) throw MissingReferenceError("the object behind this reference has been destroyed");
    return object;
  }
  T& operator*() const { return *operator->(); }
  ObjectId id() const { return id_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b && (b || !a); }

 private:
  ObjectId id_;
};
