#pragma once
// Components hang on game objects. Behaviours are the components that carry game code; the
// engine calls their hooks (below) from its frame loop, physics step and user interface.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/component_type.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  const std::string& tag() const { return owner_->tag(); }
  bool CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }
  template <class T>
  T* GetComponent() const { return owner_->GetComponent<T>(); }
  // Whether this component is a T (its class or one derived from it).
  template <class T>
  bool Is() const { return IsComponentOf<T>(*this, type_); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

 protected:
  // Engine-side notifications for built-in components (physics, audio, rendering).
  // Called when the component starts or stops taking part in the scene (enabled and active).
  virtual void OnEnterScene() {}
  virtual void OnLeaveScene() {}
  // Called after the transform of this object (or of a parent) was written, on components that
  // hear it: a class that overrides OnTransformChanged says so in HearsTransform, and a write walks
  // only the parts of the tree that hold such a component.
  virtual void OnTransformChanged() {}
  virtual bool HearsTransform() const { return false; }
  // Called once when the component is created in a live scene, before OnEnterScene.
  virtual void OnCreate() {}
  // Called once just before the component is deleted.
  virtual void OnBeforeDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentLists;
  void EnterScene();
  void LeaveScene();

  GameObject* owner_ = nullptr;
  ComponentType type_ = kUnknownComponentType;  // the class it was made as
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  uint64_t lists_ = 0;  // the engine's component lists that hold it, one bit each
  bool enabled_ = true;
  bool created_ = false;
  bool inScene_ = false;
};

// Base of every game behaviour. Override the hooks you need; each is documented with when the
// engine calls it. Exceptions that escape a hook are caught by the engine and logged.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}
  ~Behaviour() override;

  // --- Lifecycle ---
  // Once, when the behaviour is created (after the whole scene is built, on scene load).
  virtual void Awake() {}
  // Every time the behaviour becomes enabled and active.
  virtual void OnEnable() {}
  // Every time it stops being enabled and active, and before it is destroyed.
  virtual void OnDisable() {}
  // Once, before its first frame tick (in the frame after it was created).
  virtual void Start() {}
  // Once per frame, after the fixed steps, while enabled and active.
  virtual void Update() {}
  // Once, when its object is destroyed (end of frame) or the scene is unloaded.
  virtual void OnDestroy() {}

  // --- Physics (called during the fixed step, deterministic order) ---
  // A contact with another collider began / persists / ended this step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  // This object's collider entered / left a trigger, or a collider entered / left its trigger.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // --- Input and overlay ---
  // The pointer went down on this object's collider.
  virtual void OnMouseDown() {}
  // The immediate-mode overlay is being drawn (window builds only).
  virtual void OnGUI() {}

  // --- Application ---
  // The app was paused (true: lost focus, sent to background) or resumed (false).
  virtual void OnApplicationPause(bool) {}

  // --- Timed routines and delayed calls (owned by this behaviour; they stop with it) ---
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();
  // Calls `fn` after `seconds` of frame time.
  void Invoke(std::function<void()> fn, float seconds);

 protected:
  void OnCreate() override;
  void OnEnterScene() override;
  void OnLeaveScene() override;
  void OnBeforeDestroy() override;

 private:
  friend class Engine;
  Engine* engine_ = nullptr;  // the engine whose frame list holds it, at `listIndex_`
  size_t listIndex_ = 0;
  bool awoken_ = false;
  bool started_ = false;
};

// ---- GameObject templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& c) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(c));
    };
  }
  return static_cast<T*>(Attach(std::move(component), ComponentTypeOf<T>(), cloner));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (!c->Is<T>()) continue;
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c.get());
    } else {
      return dynamic_cast<T*>(c.get());  // an interface beside Component: a cross cast
    }
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T, class Fn>
void GameObject::ForEachComponentInChildren(bool includeInactive, Fn&& fn) const {
  static_assert(std::is_base_of_v<Component, T>);
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (c->Is<T>()) fn(*static_cast<T*>(c.get()));
  }
  for (const auto& child : children_) child->ForEachComponentInChildren<T>(includeInactive, fn);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  ForEachComponentInChildren<T>(includeInactive, [&found](T& t) { found.push_back(&t); });
  return found;
}
