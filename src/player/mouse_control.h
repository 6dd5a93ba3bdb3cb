#pragma once
// An object that goes away when it is tapped.
#include "platform/core/component.h"

class MouseControl final : public Behaviour {
 public:
  void OnMouseDown() override;
};
