#pragma once
// Turns the pairs of colliders in contact after each step into begin / persist / end events
// (and trigger enter / leave) for the behaviours of both objects. Backend-private.
//
// Pairs are keyed by the colliders' order of entering the world, so the events of a step go out
// in the same order on every run. Hooks may disable or destroy colliders while events are being
// delivered: a collider that has left gets nothing more, and each partner that had heard the
// begin of a contact with it hears its end.
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/collider.h"

class ContactTracker {
 public:
  // The key a collider is in the world under (its entering order), 0 while it is not in it.
  using PresenceFn = uint64_t (*)(const Collider&);

  // Two colliders in contact after a step: keyA < keyB, `normal` points from B towards A.
  struct Touch {
    Collider* a;
    Collider* b;
    uint64_t keyA;
    uint64_t keyB;
    Vector3 point;
    Vector3 normal;
    bool trigger;
  };

  explicit ContactTracker(PresenceFn presence) : presence_(presence) {}

  // This step's touches, sorted by (keyA, keyB): diffs them against the last step's and
  // delivers the events.
  void Update(const std::vector<Touch>& touches);
  // A collider is leaving the world: its contacts end, and partners that heard their begin hear
  // the end. Call Deliver() once the world is consistent again.
  void Leave(uint64_t key);
  // Delivers queued events, unless a delivery further up the stack is already doing so.
  void Deliver();
  // Calls fn(partner) for every collider currently in contact with the one under `key`.
  template <class F>
  void ForEachPartner(uint64_t key, F&& fn) const {
    for (const Pair& p : pairs_) {
      if (p.keyA == key) fn(p.b);
      if (p.keyB == key) fn(p.a);
    }
  }
  size_t pairCount() const { return pairs_.size(); }
  // Room for `contacts` contacts at once, so that a step with that many allocates nothing.
  void Reserve(size_t contacts);

 private:
  struct Pair {
    uint64_t keyA;
    uint64_t keyB;
    bool trigger;
    Handle<Collider> a;
    Handle<Collider> b;
    Vector3 point;
    Vector3 normal;
    bool heardA = false;  // the begin went out to A's side
    bool heardB = false;
  };
  enum class Kind { Begin, Persist, End };
  struct Event {
    Kind kind;
    Pair pair;
    bool toA;
    bool toB;
  };

  Pair* FindLive(const Pair& p);
  void Send(const Event& event, bool sideA);
  bool Present(const Handle<Collider>& c, uint64_t key) const;

  PresenceFn presence_;
  std::vector<Pair> pairs_;  // in contact after the last step, sorted by key
  std::vector<Pair> nextPairs_;  // built by Update, then swapped with pairs_ (kept for its room)
  std::vector<Event> queue_;
  std::vector<Handle<Behaviour>> hearers_;  // room lent to Send for the behaviours it calls
  bool delivering_ = false;
};
