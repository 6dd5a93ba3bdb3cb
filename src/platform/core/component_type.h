#pragma once
// A small number for each component class, given the first time the class is asked about, so
// that "is this component a T" is answered without dynamic_cast: for a final class by comparing
// numbers, for a base class (Behaviour, Collider, MeshRenderer) once per pair of classes and then
// remembered.
#include <array>
#include <cstdint>
#include <type_traits>

class Component;

using ComponentType = uint32_t;
inline constexpr ComponentType kUnknownComponentType = 0;  // a component that was never attached
// How many component classes a base-class question is remembered for (the game has about 80).
inline constexpr ComponentType kRememberedComponentTypes = 256;

namespace component_type_detail {
ComponentType NextType();
}  // namespace component_type_detail

template <class T>
ComponentType ComponentTypeOf() {
  static const ComponentType type = component_type_detail::NextType();
  return type;
}

// Whether a component of class `type` (the one it was made as) is a T. `component` is used only
// the first time a pair is asked about, or when its class is unknown.
template <class T>
bool IsComponentOf(const Component& component, ComponentType type) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    if (type == ComponentTypeOf<T>()) return true;
    if constexpr (std::is_final_v<T>) {
      if (type != kUnknownComponentType) return false;
    }
    if (type == kUnknownComponentType) return dynamic_cast<const T*>(&component) != nullptr;
    // By the component's class, in a fixed table, so that the first question about a pair made
    // in the middle of a match allocates nothing; a class past the table is asked each time.
    enum : uint8_t { kUnasked, kYes, kNo };
    static std::array<uint8_t, kRememberedComponentTypes> answers{};
    if (type >= answers.size()) return dynamic_cast<const T*>(&component) != nullptr;
    if (answers[type] == kUnasked) answers[type] = dynamic_cast<const T*>(&component) ? kYes : kNo;
    return answers[type] == kYes;
  }
}
