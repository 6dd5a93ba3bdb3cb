/*
 * Drives an inspection camera from held keys, with a fixed step per frame. Update turns the sun,
 * zooms, picks the speed and then flies; a missing sun or camera skips just its own part, so
 * flight still works.
 */
#include "tools/flythrough.h"

#include "platform/input/cursor.h"
#include "platform/input/input.h"

namespace {
constexpr float kSunStep = 0.1f;   // degrees per frame
constexpr float kZoomStep = 0.3f;  // degrees per frame
constexpr float kWalkSpeed = 0.07f;
constexpr float kFastSpeed = 0.3f;
constexpr float kDiagonalDivisor = 1.5f;
constexpr float kRiseFactor = 0.07f;
constexpr float kSinkFactor = 0.06f;
}  // namespace

void Flythrough::Start() {
  if (Camera* camera = mycamera.get()) camera->fieldOfView = defaultFov;
  Cursor::SetLockState(CursorLockMode::Confined);
  Cursor::SetVisible(false);
}

void Flythrough::Update() {
  TurnSun();
  Zoom();
  // Chosen before Fly, which reads it in the same frame; a value set elsewhere is replaced here.
  moveSpeed = Input::GetKey(KeyCode::LeftShift) ? kFastSpeed : kWalkSpeed;
  Fly();
}

void Flythrough::TurnSun() {
  GameObject* s = sun.get();
  if (!s) return;
  Transform& t = s->transform();
  // World axes keep each key's turn the same however the sun is already tilted; opposite keys held
  // together cancel out.
  if (Input::GetKey(KeyCode::E)) t.Rotate(vec3::kUp, kSunStep, Space::World);
  if (Input::GetKey(KeyCode::Q)) t.Rotate(vec3::kUp, -kSunStep, Space::World);
  if (Input::GetKey(KeyCode::Z)) t.Rotate(vec3::kRight, -kSunStep, Space::World);
  if (Input::GetKey(KeyCode::X)) t.Rotate(vec3::kRight, kSunStep, Space::World);
  if (Input::GetKeyDown(KeyCode::T)) t.SetEulerAngles({sunX, sunY, sunZ});
}

void Flythrough::Zoom() {
  Camera* camera = mycamera.get();
  if (!camera) return;
  // No bounds of its own: the renderer keeps the projection sane.
  if (Input::GetKey(KeyCode::V)) camera->fieldOfView -= kZoomStep;
  if (Input::GetKey(KeyCode::B)) camera->fieldOfView += kZoomStep;
  // Checked last, so the reset wins over V or B held in the same frame.
  if (Input::GetKeyDown(KeyCode::N)) camera->fieldOfView = defaultFov;
}

void Flythrough::Fly() {
  const float v = Input::GetAxis("Vertical");
  const float h = Input::GetAxis("Horizontal");
  // Diagonal flight is slowed so that both axes together do not fly too fast.
  const float speed = (v == 0.0f || h == 0.0f) ? moveSpeed : moveSpeed / kDiagonalDivisor;
  // At walking speed with both axes full, each gets 0.07 / 1.5 = 0.047, about 0.066 combined, just
  // under the 0.07 of a single axis.
  transform().Translate(vec3::kForward * (speed * v));
  transform().Translate(vec3::kRight * (speed * h));
  // Rising uses the undivided moveSpeed, so diagonal flight does not slow it but Shift speeds it
  // up: 0.0049 a frame becomes 0.021.
  if (Input::GetKey(KeyCode::Space)) transform().Translate(vec3::kUp * (moveSpeed * kRiseFactor));
  if (Input::GetKey(KeyCode::LeftControl)) transform().Translate(vec3::kUp * -(moveSpeed * kSinkFactor));
}
