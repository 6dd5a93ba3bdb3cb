#pragma once
// Finds by name and by tag without walking the scene. Every object in the scene sits in one
// bucket for its name and one for its tag; a find looks only at the objects in its bucket and
// returns the first one that is active in the hierarchy, in scene order (depth first), which is
// what a walk of the scene would return. The cost grows with the number of namesakes, not with
// the size of the scene.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;

class SceneIndex {
 public:
  void Add(GameObject& object);
  void Remove(GameObject& object);
  void Rename(GameObject& object, std::string name);
  void Retag(GameObject& object, std::string tag);

  GameObject* FirstNamed(const std::string& name) const;
  GameObject* FirstTagged(const std::string& tag) const;
  std::vector<GameObject*> AllTagged(const std::string& tag) const;

  // Whether `a` comes before `b` in a depth-first walk of the scene.
  static bool Before(const GameObject& a, const GameObject& b);
  // The place an object takes at the end of its parent's children (or of the roots).
  uint64_t NextSiblingOrder() { return ++siblingOrder_; }

 private:
  using Buckets = std::unordered_map<std::string, std::vector<GameObject*>>;
  static void Insert(Buckets& buckets, const std::string& key, GameObject& object, size_t& slot);
  static void Erase(Buckets& buckets, const std::string& key, size_t slot, size_t GameObject::*slotOf);
  static GameObject* First(const Buckets& buckets, const std::string& key);

  Buckets names_;
  Buckets tags_;
  uint64_t siblingOrder_ = 0;
};
