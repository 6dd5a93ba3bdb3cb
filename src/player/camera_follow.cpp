#include "player/camera_follow.h"

#include <algorithm>

#include "platform/core/engine.h"

void CameraFollow::Start() {
  Application::SetTargetFrameRate(60);
  const GameObject* player = GameObject::FindWithTag("Player");
  if (!player) return;
  startPos = player->transform().position();
  distance = transform().position() - startPos;
}

void CameraFollow::Update() {
  const GameObject* player = GameObject::FindWithTag("Player");
  if (!player) return;  // gone (or not yet there): the camera stays as it is
  playerPos = player->transform().position();
  // Turn first, then move: each frame looks at the player from where the camera was.
  transform().LookAt(playerPos, vec3::kUp);
  playerPos = playerPos + distance;
  const float t = std::clamp(followSpeed * Time::deltaTime(), 0.0f, 1.0f);
  const Vector3 position = transform().position();
  desiredPos = position + (playerPos - position) * t;
  transform().SetPosition(desiredPos);
}
