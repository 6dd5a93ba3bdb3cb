/*
 * Draws small scenes and hands their pixels to the tests as RGBA bytes. The window, renderer and
 * target are static and built once per suite, in that order, since GL calls need the window's
 * context. The engine and camera belong to the fixture object, so each test starts with an empty
 * scene, adds shapes, then calls Render and samples the result.
 */
#pragma once
// A real (offscreen) GL context shared by a test suite, a camera over a blue background, and
// helpers to add shapes and read back pixels. Without offscreen OpenGL 3.3 the tests skip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"

class RenderGpuTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  struct Rgb {
    int r, g, b;
  };

  static void SetUpTestSuite() {
    std::string error;
    window_ = Window::Open({.width = kSize, .height = kSize, .offscreen = true}, error).release();
    // Each step needs the one before, so a null target_ stands for a failure at any of them.
    if (window_) renderer_ = Renderer::Create(error).release();
    if (renderer_) target_ = RenderTarget::Create(kSize, kSize, error).release();
    if (!target_) skipReason_ = new std::string(error);
  }
  static void TearDownTestSuite() {
    // Freed in reverse order, so the context outlives what was made in it; the nulls keep a later
    // suite from seeing stale pointers.
    delete target_;
    delete renderer_;
    delete window_;
    delete skipReason_;
    target_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    skipReason_ = nullptr;
  }
  void SetUp() override {
    if (!target_) GTEST_SKIP() << "no offscreen OpenGL 3.3: " << *skipReason_;
    GameObject* camera = engine_.CreateGameObject("Camera");
    camera_ = camera->AddComponent<Camera>();
    camera_->background = Color(0.1f, 0.2f, 0.9f, 1.0f);
  }

  GameObject* Add(MeshKind mesh, const Vector3& at, const Color& color, const Vector3& scale = vec3::kOne) {
    GameObject* o = engine_.CreateGameObject("shape");
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshRenderer>(mesh, std::make_shared<Material>("m", color));
    return o;
  }
  std::vector<uint8_t> Render() {
    target_->Bind();
    renderer_->Render(engine_, Vector2(kSize, kSize));
    return ReadFramebuffer(kSize, kSize);
  }
  static Rgb At(const std::vector<uint8_t>& px, int x, int y) {
    // Four bytes a pixel, row after row: x = 2, y = 1 starts at (64 + 2) * 4 = 264.
    const uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Red must be more than double both others: 200, 90, 90 passes and 200, 100, 100 does not.
  static bool Reddish(const Rgb& c) { return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b; }

  Engine engine_;
  Camera* camera_ = nullptr;
  static inline Window* window_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
  static inline RenderTarget* target_ = nullptr;
  static inline std::string* skipReason_ = nullptr;
};
