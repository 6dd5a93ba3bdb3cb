#pragma once
// A scene object: name, tag, active flag, ordered children, a transform and components.
// Objects are created and destroyed through the engine (see engine.h); a child's index is its
// position among its parent's children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Component;
class Engine;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // Own flag, and whether it and every parent are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject* root();
  size_t childCount() const { return children_.size(); }
  // The child at `index`, or nullptr when there is none.
  GameObject* GetChild(size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `parent` (nullptr: to the scene root). With `worldPositionStays`
  // the world pose is kept, otherwise the local pose.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsChildOf(const GameObject* ancestor) const;

  // Components. Adding one runs its creation hook at once unless the scene is being built
  // (then all creation hooks run when the build is complete) or the object is inactive.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Calls fn(T&) for each of them, in the same order, without making a list.
  template <class T, class Fn>
  void ForEachComponentInChildren(bool includeInactive, Fn&& fn) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Scene look-ups: active objects only, in scene order (depth first).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool destroyPending() const { return destroyPending_; }
  bool keptOnLoad() const { return keptOnLoad_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class Behaviour;
  friend class SceneIndex;
  GameObject(Engine* engine, std::string name);

  Component* Attach(std::unique_ptr<Component> component, ComponentType type,
                    std::unique_ptr<Component> (*cloner)(const Component&));
  void PropagateActive(bool becameActive);
  // Works out activeInHierarchy again for this object and everything under it.
  void RefreshActiveInHierarchy();
  void NotifyTransformChanged(bool notifySelf);
  // Every object above this one learns that a component at or below it hears transform writes.
  void MarkHearers();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // own flag and every parent's, kept as they change
  bool destroyPending_ = false;
  bool keptOnLoad_ = false;
  // Whether a component that hears transform writes is, or once was, on this object / somewhere
  // below it (never cleared: a subtree without them is skipped, one that had them is walked).
  bool hearsTransform_ = false;
  bool hearersBelow_ = false;
  GameObject* parent_ = nullptr;
  // Kept by the engine's scene index: the place among its siblings and in its find buckets.
  uint64_t siblingOrder_ = 0;
  size_t nameSlot_ = 0;
  size_t tagSlot_ = 0;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};
