#pragma once
// The engine's lists of components by class, each in scene order (depth first, the order a walk
// of the scene meets them), active or not. A list is made the first time its class is asked
// for and kept from then on as components are added and destroyed and objects move, so a pass
// over the renderers, the cameras or the sounds costs what the list holds, not what the scene
// holds.
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/component.h"

// The members of one list as `T*`, valid until the scene next changes.
template <class T>
class ComponentRange {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T**;
    using reference = T*;
    explicit iterator(std::vector<Component*>::const_iterator at) : at_(at) {}
    T* operator*() const { return static_cast<T*>(*at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    friend bool operator==(const iterator&, const iterator&) = default;

   private:
    std::vector<Component*>::const_iterator at_;
  };

  explicit ComponentRange(const std::vector<Component*>& members) : members_(&members) {}
  iterator begin() const { return iterator(members_->begin()); }
  iterator end() const { return iterator(members_->end()); }
  size_t size() const { return members_->size(); }
  bool empty() const { return members_->empty(); }

 private:
  const std::vector<Component*>* members_;
};

class ComponentLists {
 public:
  explicit ComponentLists(const std::vector<std::unique_ptr<GameObject>>& roots) : roots_(roots) {}

  template <class T>
  ComponentRange<T> Of() {
    return ComponentRange<T>(Members(ComponentTypeOf<T>(), [](const Component& c) { return c.Is<T>(); }));
  }

  // Kept up to date by the engine.
  void Added(Component& component);
  void Removed(Component& component);
  void Moved(GameObject& object);  // it went to the end of another parent's children
  void SweepIfMostlyGone();        // at the end of a frame: lists nobody reads stay small

 private:
  struct List {
    bool (*isA)(const Component&);
    std::vector<Component*> members;  // in scene order
    std::vector<ObjectId> ids;        // the members' own, to tell which are gone
    size_t gone = 0;                  // members destroyed since the last sweep
  };
  static constexpr size_t kMaxLists = 64;  // a component records its lists in 64 bits

  const std::vector<Component*>& Members(ComponentType type, bool (*isA)(const Component&));
  void Fill(List& list, size_t index, const GameObject& object);
  static void Insert(List& list, Component& component);
  static void Sweep(List& list);
  // Takes the components of `object` and everything under it out of their lists.
  void Take(GameObject& object, std::vector<Component*>& taken);

  const std::vector<std::unique_ptr<GameObject>>& roots_;
  std::vector<List> lists_;
  std::vector<int> listOfType_;  // by component class: its list, or -1
};
