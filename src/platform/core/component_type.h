#pragma once
// A small number for each component class, given the first time the class is asked about, so
// that "is this component a T" is answered without dynamic_cast: for a final class by comparing
// numbers, for a base class (Behaviour, Collider, MeshRenderer) once per pair of classes and then
// remembered.
#include <cstdint>
#include <type_traits>
#include <vector>

class Component;

using ComponentType = uint32_t;
inline constexpr ComponentType kUnknownComponentType = 0;  // a component that was never attached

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
    enum : uint8_t { kUnasked, kYes, kNo };
    static std::vector<uint8_t> answers;  // by the component's class
    if (type >= answers.size()) answers.resize(type + 1, kUnasked);
    if (answers[type] == kUnasked) answers[type] = dynamic_cast<const T*>(&component) ? kYes : kNo;
    return answers[type] == kYes;
  }
}
