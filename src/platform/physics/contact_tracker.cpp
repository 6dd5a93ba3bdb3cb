#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {
// Behaviours of one object that a contact is told to, given room up front (a character has
// about eight).
constexpr size_t kHearersAtOnce = 16;

// What orders and identifies a contact, for touches and pairs alike.
template <class T>
auto KeyOf(const T& t) {
  return std::make_tuple(t.keyA, t.keyB, t.trigger);
}
}  // namespace

void ContactTracker::Update(const std::vector<Touch>& touches) {
  std::vector<Pair>& next = nextPairs_;
  next.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < pairs_.size() || j < touches.size()) {
    if (j > 0 && j < touches.size() && KeyOf(touches[j]) == KeyOf(touches[j - 1])) {
      ++j;  // one contact per pair of colliders
      continue;
    }
    const bool pairFirst = j == touches.size() || (i < pairs_.size() && KeyOf(pairs_[i]) < KeyOf(touches[j]));
    if (pairFirst) {
      const Pair& ended = pairs_[i++];
      queue_.push_back({Kind::End, ended, ended.heardA, ended.heardB});
      continue;
    }
    const Touch& t = touches[j++];
    const bool kept = i < pairs_.size() && KeyOf(pairs_[i]) == KeyOf(t);
    Pair pair = kept ? pairs_[i++] : Pair{t.keyA, t.keyB, t.trigger, t.a, t.b, {}, {}};
    pair.point = t.point;
    pair.normal = t.normal;
    next.push_back(pair);
    queue_.push_back({kept ? Kind::Persist : Kind::Begin, pair, true, true});
  }
  pairs_.swap(next);
  Deliver();
}

void ContactTracker::Reserve(size_t contacts) {
  pairs_.reserve(contacts);
  nextPairs_.reserve(contacts);
  queue_.reserve(2 * contacts);  // the ends of one step's contacts and the begins of the next's
  hearers_.reserve(kHearersAtOnce);
}

void ContactTracker::Leave(uint64_t key) {
  std::erase_if(pairs_, [this, key](const Pair& p) {
    if (p.keyA != key && p.keyB != key) return false;
    const bool toA = p.keyB == key && p.heardA;  // A is the partner that stays
    const bool toB = p.keyA == key && p.heardB;
    if (toA || toB) queue_.push_back({Kind::End, p, toA, toB});
    return true;
  });
}

void ContactTracker::Deliver() {
  if (delivering_) return;
  delivering_ = true;
  struct Reset {
    ContactTracker* self;
    ~Reset() {
      self->queue_.clear();
      self->delivering_ = false;
    }
  } reset{this};
  for (size_t i = 0; i < queue_.size(); ++i) {
    const Event event = queue_[i];  // hooks may queue more events behind this one
    if (event.kind == Kind::Persist && event.pair.trigger) continue;  // triggers have no persist hook
    if (event.toA) Send(event, true);
    if (event.toB) Send(event, false);
  }
}

ContactTracker::Pair* ContactTracker::FindLive(const Pair& p) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), p,
                             [](const Pair& x, const Pair& y) { return KeyOf(x) < KeyOf(y); });
  if (it == pairs_.end() || KeyOf(*it) != KeyOf(p)) return nullptr;
  return &*it;
}

bool ContactTracker::Present(const Handle<Collider>& c, uint64_t key) const {
  const Collider* collider = c.get();
  return collider && presence_(*collider) == key;
}

void ContactTracker::Send(const Event& event, bool sideA) {
  const Pair& p = event.pair;
  const Handle<Collider>& self = sideA ? p.a : p.b;
  const Handle<Collider>& other = sideA ? p.b : p.a;
  const uint64_t selfKey = sideA ? p.keyA : p.keyB;
  // A side that has left the world hears nothing; a begin or persist also needs the pair to be
  // unbroken, while an end only needs the partner to still exist.
  auto stillOn = [&] {
    if (!Present(self, selfKey)) return false;
    return event.kind == Kind::End ? static_cast<bool>(other) : FindLive(p) != nullptr;
  };
  if (!stillOn()) return;
  if (event.kind == Kind::Begin) {
    Pair* live = FindLive(p);
    (sideA ? live->heardA : live->heardB) = true;
  }
  GameObject* object = self->gameObject();
  // A hook may end up here again (a collider leaving delivers): the inner call then gets room of
  // its own.
  std::vector<Handle<Behaviour>> behaviours;
  behaviours.swap(hearers_);
  behaviours.clear();
  for (const auto& c : object->components()) {
    if (c->Is<Behaviour>()) behaviours.emplace_back(static_cast<Behaviour*>(c.get()));
  }
  struct GiveBack {
    std::vector<Handle<Behaviour>>& from;
    std::vector<Handle<Behaviour>>& to;
    ~GiveBack() {
      if (from.capacity() > to.capacity()) from.swap(to);
    }
  } giveBack{behaviours, hearers_};
  for (const auto& handle : behaviours) {
    if (!stillOn() || object->destroyPending()) return;
    Behaviour* b = handle.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Collider& otherCollider = *other.get();
    if (p.trigger) {
      if (event.kind == Kind::Begin) {
        Engine::Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(otherCollider); });
      } else {
        Engine::Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(otherCollider); });
      }
      continue;
    }
    const Collision collision{otherCollider.gameObject(), &otherCollider, p.point, sideA ? p.normal : -p.normal};
    switch (event.kind) {
      case Kind::Begin:
        Engine::Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
        break;
      case Kind::Persist:
        Engine::Guard(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
        break;
      case Kind::End:
        Engine::Guard(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
        break;
    }
  }
}
