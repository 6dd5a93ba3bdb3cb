/*
 * Keeps the object tree in step with what is derived from it: the effective active flags, the
 * engine's scene index and component lists, and the flags that steer transform notices. A change
 * of activity or parent first settles the tree and flags, then lets the engine awaken the subtree
 * unless a scene is being built, and last tells enabled components that they enter or leave the
 * scene.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

GameObject::GameObject(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// The body runs before the members go, so the name and tag still exist while the index drops this
// object.
GameObject::~GameObject() { engine_->index_.Remove(*this); }

void GameObject::SetName(std::string name) { engine_->index_.Rename(*this, std::move(name)); }

void GameObject::SetTag(std::string tag) { engine_->index_.Retag(*this, std::move(tag)); }

void GameObject::RefreshActiveInHierarchy() {
  activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent only the own flag changes: nothing here was in play or gets there, so
  // no hook runs.
  if (!parentActive) return;
  if (active && engine_ && !engine_->building()) engine_->AwakeSubtree(*this);
  PropagateActive(active);
}

void GameObject::PropagateActive(bool becameActive) {
  for (const auto& c : components_) {
    if (!c->enabled_) continue;
    if (becameActive) {
      c->EnterScene();
    } else {
      c->LeaveScene();
    }
  }
  for (const auto& child : children_) {
    // A child switched off by its own flag was inactive before and still is, so its subtree is
    // skipped.
    if (child->activeSelf_) child->PropagateActive(becameActive);
  }
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // Refusing a descendant as parent keeps the tree free of cycles; IsChildOf does not count the
  // object itself, hence the separate test.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  transform_.KeepDrawnPose();  // the pose under the parent it leaves
  const Vector3 worldPos = transform_.position();
  const Quaternion worldRot = transform_.rotation();
  const bool wasActive = activeInHierarchy();

  auto& from = parent_ ? parent_->children_ : engine_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  siblingOrder_ = engine_->index_.NextSiblingOrder();
  auto& to = parent ? parent->children_ : engine_->roots_;
  to.push_back(std::move(self));
  // The new ancestors may not know of hearers in this subtree, and NotifyTransformChanged would
  // then stop above it.
  if (hearsTransform_ || hearersBelow_) MarkHearers();
  RefreshActiveInHierarchy();
  engine_->index_.Moved(*this);
  engine_->lists_.Moved(*this);

  if (worldPositionStays) {
    transform_.SetPositionAndRotation(worldPos, worldRot);
  } else {
    transform_.Changed(true);
  }
  const bool isActive = activeInHierarchy();
  if (wasActive == isActive) return;
  if (isActive && !engine_->building()) engine_->AwakeSubtree(*this);
  PropagateActive(isActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, ComponentType type,
                              std::unique_ptr<Component> (*cloner)(const Component&)) {
  Component* c = component.get();
  c->owner_ = this;
  c->type_ = type;
  c->cloner_ = cloner;
  components_.push_back(std::move(component));
  if (c->HearsTransform()) {
    hearsTransform_ = true;
    MarkHearers();
  }
  engine_->lists_.Added(*c);
  if (c->Is<Behaviour>()) engine_->RegisterBehaviour(static_cast<Behaviour*>(c));
  if (!engine_->building() && activeInHierarchy()) {
    c->created_ = true;
    c->OnCreate();
    if (c->enabled_) c->EnterScene();
  }
  return c;
}

// With notifySelf false only the top object's own components are skipped; hearers further down are
// still told.
void GameObject::NotifyTransformChanged(bool notifySelf) {
  if (notifySelf && hearsTransform_) {
    for (const auto& c : components_) c->OnTransformChanged();
  }
  if (!hearersBelow_) return;
  for (const auto& child : children_) child->NotifyTransformChanged(true);
}

// Stops at the first marked object, because everything above a marked object is marked too. With A
// over B over C, a hearer on C marks B and A; a second one stops at B.
void GameObject::MarkHearers() {
  for (GameObject* o = parent_; o && !o->hearersBelow_; o = o->parent_) o->hearersBelow_ = true;
}

GameObject* GameObject::Find(std::string_view name) { return Engine::current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::current().FindGameObjectsWithTag(tag);
}
