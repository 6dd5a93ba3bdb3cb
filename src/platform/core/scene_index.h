#pragma once
// Finds by name and by tag without walking the scene. Every object in the scene sits in one
// bucket for its name and one for its tag, kept in scene order (depth first); a find returns
// the first member that is active in the hierarchy, which is what a walk of the scene would
// return. The cost grows with the number of namesakes, not with the size of the scene. Leaving
// a bucket only clears the member's place; the places are closed up, and a bucket that an object
// moving under a new parent put out of order is sorted again, when the bucket is next read. An
// emptied bucket keeps its room until the next scene.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class GameObject;

class SceneIndex {
 public:
  void Add(GameObject& object);
  void Remove(GameObject& object);
  void Rename(GameObject& object, std::string name);
  void Retag(GameObject& object, std::string tag);
  void Moved(GameObject& object);  // it went to the end of another parent's children
  // Room for `count` objects under `tag`, ahead of play (objects re-tagged during a match).
  void ReserveTag(std::string_view tag, size_t count);
  // A bucket whose members have all left keeps its room; a new scene drops those.
  void DropEmptyBuckets();

  GameObject* FirstNamed(std::string_view name) const;
  GameObject* FirstTagged(std::string_view tag) const;
  std::vector<GameObject*> AllTagged(std::string_view tag) const;

  // Whether `a` comes before `b` in a depth-first walk of the scene.
  static bool Before(const GameObject& a, const GameObject& b);
  // The place an object takes at the end of its parent's children (or of the roots).
  uint64_t NextSiblingOrder() { return ++siblingOrder_; }

 private:
  struct Bucket {
    std::vector<GameObject*> members;  // nullptr where an object left
    size_t gone = 0;
    bool ordered = true;
  };
  // Looked up by any text without making a string of it (a name in a constant makes none).
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Buckets = std::unordered_map<std::string, Bucket, TextHash, std::equal_to<>>;
  using Slot = size_t GameObject::*;
  static void Insert(Buckets& buckets, const std::string& key, GameObject& object, Slot slotOf);
  static void Erase(Buckets& buckets, const std::string& key, size_t slot, Slot slotOf);
  static void CheckOrder(Buckets& buckets, const std::string& key, size_t slot);
  // Closes up the places left and restores scene order.
  static void Tidy(Bucket& bucket, Slot slotOf);
  static GameObject* First(Buckets& buckets, std::string_view key, Slot slotOf);

  mutable Buckets names_;
  mutable Buckets tags_;
  uint64_t siblingOrder_ = 0;
};
