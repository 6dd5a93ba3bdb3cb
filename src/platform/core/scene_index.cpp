/*
 * Keeps a vector of object pointers per name and per tag, while each object stores its own place
 * in both, so leaving a bucket needs no search through it. Inserting and moving only note that a
 * bucket may be out of scene order; the sorting is left to Tidy, run by the next read or by an
 * Erase that leaves too many gaps. Name, tag and slots must change in step with the buckets, which
 * is why Rename and Retag assign the strings themselves.
 */
#include "platform/core/scene_index.h"

#include <algorithm>

#include "platform/core/game_object.h"

void SceneIndex::Add(GameObject& object) {
  Insert(names_, object.name_, object, &GameObject::nameSlot_);
  Insert(tags_, object.tag_, object, &GameObject::tagSlot_);
}

void SceneIndex::Remove(GameObject& object) {
  Erase(names_, object.name_, object.nameSlot_, &GameObject::nameSlot_);
  Erase(tags_, object.tag_, object.tagSlot_, &GameObject::tagSlot_);
}

void SceneIndex::Rename(GameObject& object, std::string name) {
  if (name == object.name_) return;
  // Must come before the assignment: the old name is the key of the bucket that the slot refers
  // to.
  Erase(names_, object.name_, object.nameSlot_, &GameObject::nameSlot_);
  object.name_ = std::move(name);
  Insert(names_, object.name_, object, &GameObject::nameSlot_);
}

void SceneIndex::Retag(GameObject& object, std::string tag) {
  if (tag == object.tag_) return;
  Erase(tags_, object.tag_, object.tagSlot_, &GameObject::tagSlot_);
  object.tag_ = std::move(tag);
  Insert(tags_, object.tag_, object, &GameObject::tagSlot_);
}

void SceneIndex::Moved(GameObject& object) {
  CheckOrder(names_, object.name_, object.nameSlot_);
  CheckOrder(tags_, object.tag_, object.tagSlot_);
  // Descendants change their place in scene order along with the moved object, so each is checked
  // in its own buckets.
  for (const auto& child : object.children_) Moved(*child);
}

void SceneIndex::Insert(Buckets& buckets, const std::string& key, GameObject& object, Slot slotOf) {
  Bucket& bucket = buckets[key];
  auto& members = bucket.members;
  // When the last place is empty, the last live member is not looked for; the bucket is marked
  // unordered, which at worst costs a needless sort.
  if (!members.empty() && (!members.back() || Before(object, *members.back()))) bucket.ordered = false;
  object.*slotOf = members.size();
  members.push_back(&object);
}

void SceneIndex::Erase(Buckets& buckets, const std::string& key, size_t slot, Slot slotOf) {
  auto it = buckets.find(key);
  if (it == buckets.end() || slot >= it->second.members.size()) return;
  Bucket& bucket = it->second;
  bucket.members[slot] = nullptr;
  ++bucket.gone;
  if (bucket.gone == bucket.members.size()) {
    // Kept with its room: the next member to come allocates nothing.
    bucket.members.clear();
    bucket.gone = 0;
    bucket.ordered = true;
  } else if (bucket.gone * 2 > bucket.members.size()) {
    // Waiting until more than half the places are empty spreads the cost over many departures: in
    // a bucket of 8, the fifth to leave brings this on, and the 3 that remain get new slots.
    Tidy(bucket, slotOf);
  }
}

void SceneIndex::ReserveTag(std::string_view tag, size_t count) {
  auto it = tags_.find(tag);
  if (it == tags_.end()) it = tags_.emplace(std::string(tag), Bucket{}).first;
  it->second.members.reserve(count);
}

void SceneIndex::DropEmptyBuckets() {
  // Only buckets without members go, so no object's stored slot loses its bucket.
  std::erase_if(names_, [](const auto& entry) { return entry.second.members.empty(); });
  std::erase_if(tags_, [](const auto& entry) { return entry.second.members.empty(); });
}

// An object that moved keeps its place in the bucket if it still falls between its neighbours.
void SceneIndex::CheckOrder(Buckets& buckets, const std::string& key, size_t slot) {
  auto it = buckets.find(key);
  if (it == buckets.end() || !it->second.ordered) return;
  const auto& members = it->second.members;
  const GameObject* self = members[slot];
  // Empty places are skipped to reach the nearest live neighbour on each side. Those two
  // comparisons are enough, since Moved makes them for every object whose place changed.
  for (size_t i = slot; i-- > 0;) {
    if (!members[i]) continue;
    if (!Before(*members[i], *self)) it->second.ordered = false;
    break;
  }
  for (size_t i = slot + 1; i < members.size(); ++i) {
    if (!members[i]) continue;
    if (!Before(*self, *members[i])) it->second.ordered = false;
    break;
  }
}

void SceneIndex::Tidy(Bucket& bucket, Slot slotOf) {
  if (bucket.gone > 0) {
    std::erase(bucket.members, nullptr);
    bucket.gone = 0;
  }
  if (!bucket.ordered) {
    // Scene order is a strict order of distinct objects, so an in-place sort gives the one
    // answer a stable sort would, without the buffer a stable sort allocates.
    std::sort(bucket.members.begin(), bucket.members.end(),
              [](const GameObject* a, const GameObject* b) { return Before(*a, *b); });
    bucket.ordered = true;
  }
  // Closing up and sorting both shift members. With a stale slot, a later Erase would clear
  // another object's place.
  for (size_t i = 0; i < bucket.members.size(); ++i) bucket.members[i]->*slotOf = i;
}

GameObject* SceneIndex::First(Buckets& buckets, std::string_view key, Slot slotOf) {
  auto it = buckets.find(key);
  if (it == buckets.end()) return nullptr;
  Bucket& bucket = it->second;
  // Gaps alone do not call for a Tidy here, as the loop below steps over them.
  if (!bucket.ordered) Tidy(bucket, slotOf);
  for (GameObject* o : bucket.members) {
    if (o && o->activeInHierarchy()) return o;
  }
  return nullptr;
}

// A const find may still sort the bucket and rewrite its members' slots, hence the mutable maps.
GameObject* SceneIndex::FirstNamed(std::string_view name) const { return First(names_, name, &GameObject::nameSlot_); }

GameObject* SceneIndex::FirstTagged(std::string_view tag) const { return First(tags_, tag, &GameObject::tagSlot_); }

std::vector<GameObject*> SceneIndex::AllTagged(std::string_view tag) const {
  std::vector<GameObject*> found;
  auto it = tags_.find(tag);
  if (it == tags_.end()) return found;
  Bucket& bucket = it->second;
  if (!bucket.ordered) Tidy(bucket, &GameObject::tagSlot_);
  for (GameObject* o : bucket.members) {
    if (o && o->activeInHierarchy()) found.push_back(o);
  }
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
  // The deeper object is raised to the other's level, then both climb until they are siblings,
  // whose order decides. If roots A and B have orders 1 and 2 and A holds C, comparing C with B
  // raises C to A, and 1 < 2 puts C first.
  const GameObject* x = &a;
  const GameObject* y = &b;
  int dx = Depth(x);
  int dy = Depth(y);
  const int depthA = dx;
  const int depthB = dy;
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  // An object compared with itself has equal depths and gives false, as std::sort requires.
  if (x == y) return depthA < depthB;  // one holds the other: the holder comes first
  // Roots share a null parent, so the climb ends there at the latest.
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->siblingOrder_ < y->siblingOrder_;
}
