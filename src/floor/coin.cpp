#include "floor/coin.h"

#include "platform/core/engine.h"

void Coin::Update() { transform().Rotate(vec3::kUp, kSpinSpeed * Time::deltaTime(), Space::World); }
