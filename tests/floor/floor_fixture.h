#pragma once
// A few loose tiles, fresh match statics and the in-memory settings store, stepped with a frame
// time of 1/64 s: exact in binary, so stage edges (0.3, 0.6, 0.9, 1.2 s) fall between frames
// without rounding doubt.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_statics.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "support/scene_pieces.h"

class FloorFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;
  static constexpr float kGrey = 0.5f;

  void SetUp() override {
    ResetGameStatics();
  }
  void TearDown() override { ResetGameStatics(); }

  GameObject* Tile(const Vector3& position = Vector3(0.0f), const std::string& tag = "Hex",
                   GameObject* parent = nullptr) {
    return MakeTile(engine, position, 0.3f, tag, parent, material);
  }

  // The contact-begin hooks of `behaviour` as if `other` had just touched it.
  template <class B>
  static void Touch(B& behaviour, GameObject* other) {
    behaviour.OnCollisionEnter(Collision{other, other->GetComponent<Collider>()});
  }

  static const Material& Look(GameObject* tile) { return *tile->GetComponent<MeshRenderer>()->sharedMaterial(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }

  Engine engine{EngineOptions{.seed = 7, .physics = CreateBulletWorld}};
  MaterialRef material = std::make_shared<Material>("floor", Color(kGrey, kGrey, kGrey, 1.0f));
};
