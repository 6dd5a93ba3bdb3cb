#include "platform/core/scene_index.h"

#include <algorithm>

#include "platform/core/game_object.h"

void SceneIndex::Add(GameObject& object) {
  Insert(names_, object.name_, object, object.nameSlot_);
  Insert(tags_, object.tag_, object, object.tagSlot_);
}

void SceneIndex::Remove(GameObject& object) {
  Erase(names_, object.name_, object.nameSlot_, &GameObject::nameSlot_);
  Erase(tags_, object.tag_, object.tagSlot_, &GameObject::tagSlot_);
}

void SceneIndex::Rename(GameObject& object, std::string name) {
  if (name == object.name_) return;
  Erase(names_, object.name_, object.nameSlot_, &GameObject::nameSlot_);
  object.name_ = std::move(name);
  Insert(names_, object.name_, object, object.nameSlot_);
}

void SceneIndex::Retag(GameObject& object, std::string tag) {
  if (tag == object.tag_) return;
  Erase(tags_, object.tag_, object.tagSlot_, &GameObject::tagSlot_);
  object.tag_ = std::move(tag);
  Insert(tags_, object.tag_, object, object.tagSlot_);
}

void SceneIndex::Insert(Buckets& buckets, const std::string& key, GameObject& object, size_t& slot) {
  auto& members = buckets[key];
  slot = members.size();
  members.push_back(&object);
}

// Swaps the last member into the freed place; the bucket's own order carries no meaning.
void SceneIndex::Erase(Buckets& buckets, const std::string& key, size_t slot, size_t GameObject::*slotOf) {
  auto it = buckets.find(key);
  if (it == buckets.end() || slot >= it->second.size()) return;
  auto& members = it->second;
  members[slot] = members.back();
  members[slot]->*slotOf = slot;
  members.pop_back();
  if (members.empty()) buckets.erase(it);
}

GameObject* SceneIndex::First(const Buckets& buckets, const std::string& key) {
  auto it = buckets.find(key);
  if (it == buckets.end()) return nullptr;
  GameObject* first = nullptr;
  for (GameObject* o : it->second) {
    if (o->activeInHierarchy() && (!first || Before(*o, *first))) first = o;
  }
  return first;
}

GameObject* SceneIndex::FirstNamed(const std::string& name) const { return First(names_, name); }

GameObject* SceneIndex::FirstTagged(const std::string& tag) const { return First(tags_, tag); }

std::vector<GameObject*> SceneIndex::AllTagged(const std::string& tag) const {
  std::vector<GameObject*> found;
  auto it = tags_.find(tag);
  if (it == tags_.end()) return found;
  for (GameObject* o : it->second) {
    if (o->activeInHierarchy()) found.push_back(o);
  }
  std::sort(found.begin(), found.end(), [](const GameObject* a, const GameObject* b) { return Before(*a, *b); });
  return found;
}

namespace {
int Depth(const GameObject* o) {
  int depth = 0;
  for (; o->parent(); o = o->parent()) ++depth;
  return depth;
}
}  // namespace

// Children are only ever appended to their parent's list (created, or moved under a new parent),
// so among siblings the one that arrived first comes first.
bool SceneIndex::Before(const GameObject& a, const GameObject& b) {
  const GameObject* x = &a;
  const GameObject* y = &b;
  int dx = Depth(x);
  int dy = Depth(y);
  const int depthA = dx;
  const int depthB = dy;
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return depthA < depthB;  // one holds the other: the holder comes first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->siblingOrder_ < y->siblingOrder_;
}
