/*
 * Keeps one list per requested class, filled by a walk of the scene on first use and then adjusted
 * as components come, go and move. A destroyed component is only counted; its stale pointer stays
 * until a sweep. Code that reads the members' objects must therefore sweep first. Each component
 * carries a bit per list that holds it, which makes leaving cheap.
 */
#include "platform/core/component_lists.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/scene_index.h"

const std::vector<Component*>& ComponentLists::Members(ComponentType type, bool (*isA)(const Component&)) {
  if (type >= listOfType_.size()) listOfType_.resize(type + 1, -1);
  if (listOfType_[type] < 0) {
    // Bits 0 to 63 of a component's mask stand for the lists, so a 65th list would have no bit.
    if (lists_.size() == kMaxLists) throw std::logic_error("too many kinds of component lists");
    listOfType_[type] = static_cast<int>(lists_.size());
    lists_.push_back({isA, {}, {}, 0});
    for (const auto& root : roots_) Fill(lists_.back(), lists_.size() - 1, *root);
  }
  List& list = lists_[static_cast<size_t>(listOfType_[type])];
  // Readers cast and use the members directly, so dead pointers must be gone before the list is
  // handed out.
  if (list.gone > 0) Sweep(list);
  return list.members;
}

void ComponentLists::Fill(List& list, size_t index, const GameObject& object) {
  // Own components come before those of the children, which gives the depth-first scene order.
  for (const auto& c : object.components()) {
    if (!list.isA(*c)) continue;
    list.members.push_back(c.get());
    list.ids.push_back(c->id());
    c->lists_ |= uint64_t{1} << index;
  }
  for (const auto& child : object.children()) Fill(list, index, *child);
}

void ComponentLists::Added(Component& component) {
  for (size_t i = 0; i < lists_.size(); ++i) {
    List& list = lists_[i];
    if (!list.isA(component)) continue;
    // Insert looks at the game objects of members, which a destroyed member no longer has.
    if (list.gone > 0) Sweep(list);
    Insert(list, component);
    component.lists_ |= uint64_t{1} << i;
  }
}

void ComponentLists::Removed(Component& component) {
  for (size_t i = 0; i < lists_.size(); ++i) {
    if (component.lists_ & (uint64_t{1} << i)) ++lists_[i].gone;
  }
  // With the bits cleared, a second call for the same component counts nothing.
  component.lists_ = 0;
}

// Every component of the moved subtree leaves its lists before any goes back in, so that each
// goes back into a list that is in order.
void ComponentLists::Moved(GameObject& object) {
  std::vector<Component*> moved;
  Take(object, moved);
  for (Component* c : moved) {
    for (size_t i = 0; i < lists_.size(); ++i) {
      if (c->lists_ & (uint64_t{1} << i)) Insert(lists_[i], *c);
    }
  }
}

void ComponentLists::Take(GameObject& object, std::vector<Component*>& taken) {
  for (const auto& c : object.components()) {
    if (c->lists_ == 0) continue;
    for (size_t i = 0; i < lists_.size(); ++i) {
      if (!(c->lists_ & (uint64_t{1} << i))) continue;
      List& list = lists_[i];
      if (list.gone > 0) Sweep(list);
      const auto at = std::find(list.members.begin(), list.members.end(), c.get());
      if (at == list.members.end()) continue;
      list.ids.erase(list.ids.begin() + (at - list.members.begin()));
      list.members.erase(at);
    }
    taken.push_back(c.get());
  }
  for (const auto& child : object.children()) Take(*child, taken);
}

void ComponentLists::SweepIfMostlyGone() {
  for (List& list : lists_) {
    // With 10 members, 5 gone are left alone and 6 are swept.
    if (list.gone * 2 > list.members.size()) Sweep(list);
  }
}

// Objects mostly arrive at the end of the scene, so the last place is tried first.
void ComponentLists::Insert(List& list, Component& component) {
  const GameObject& owner = *component.gameObject();
  auto at = list.members.end();
  if (!list.members.empty() && SceneIndex::Before(owner, *list.members.back()->gameObject())) {
    // The upper bound puts the component after those already listed for the same object, so they
    // stay in the order they were added.
    at = std::upper_bound(list.members.begin(), list.members.end(), &owner,
                          [](const GameObject* o, const Component* c) { return SceneIndex::Before(*o, *c->gameObject()); });
  }
  list.ids.insert(list.ids.begin() + (at - list.members.begin()), component.id());
  list.members.insert(at, &component);
}

void ComponentLists::Sweep(List& list) {
  size_t kept = 0;
  for (size_t i = 0; i < list.members.size(); ++i) {
    // The pointer is compared, not followed, since it may dangle; the id tells whether that
    // component still lives.
    if (ObjectRegistry::Resolve(list.ids[i]) != list.members[i]) continue;
    list.members[kept] = list.members[i];
    list.ids[kept] = list.ids[i];
    ++kept;
  }
  list.members.resize(kept);
  list.ids.resize(kept);
  list.gone = 0;
}
