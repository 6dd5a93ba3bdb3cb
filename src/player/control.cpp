/*
 * Carries a trigger along with its character and shifts what it touches. Enter and exit apply
 * opposite shifts behind the same ownership test, so a matched pair puts the object back at its
 * old height.
 */
#include "player/control.h"

#include "platform/physics/collider.h"

void Control::Update() { FollowRoot(); }

void Control::OnTriggerEnter(Collider& other) {
  if (!IsOwn(other)) Shift(other, -kPress);
}

void Control::OnTriggerExit(Collider& other) {
  if (!IsOwn(other)) Shift(other, kPress);
}

void Control::FollowRoot() {
  GameObject* root = gameObject()->root();
  if (root != gameObject()) transform().SetPosition(root->transform().position());
}

bool Control::IsOwn(const Collider& other) const {
  return other.gameObject()->root() == gameObject()->root();
}

void Control::Shift(Collider& other, float dy) {
  Transform& t = other.transform();
  t.SetLocalPosition(t.localPosition() + Vector3(0.0f, dy, 0.0f));
}
