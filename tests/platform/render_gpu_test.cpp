// The renderer on a real (offscreen) GL context: what lands in the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/camera_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen_clip.h"
#include "platform/render/tile_batches.h"
#include "platform/render_gpu_fixture.h"

namespace {

TEST_F(RenderGpuTest, ACameraLookingAlongPlusZShowsPlusXOnTheRight) {
  Add(MeshKind::Box, Vector3(2, 0, 8), Color(1, 0, 0, 1), Vector3(2.0f));
  const auto px = Render();
  int left = 0, right = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (Reddish(At(px, x, y))) ++(x < kSize / 2 ? left : right);
    }
  }
  EXPECT_GT(right, 50);
  EXPECT_EQ(left, 0);
}

// A box that fills the view, under a clip of the lower-left quarter: red there and only there.
TEST_F(RenderGpuTest, AClippedObjectIsDrawnOnlyInsideItsRectangle) {
  GameObject* box = Add(MeshKind::Box, Vector3(0, 0, 5), Color(1, 0, 0, 1), Vector3(8.0f));
  box->AddComponent<ScreenClip>()->rect = {0, 0, kSize / 2, kSize / 2};
  const auto px = Render();
  int inside = 0, outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (Reddish(At(px, x, y))) ++(x < kSize / 2 && y < kSize / 2 ? inside : outside);
    }
  }
  EXPECT_EQ(inside, kSize * kSize / 4);
  EXPECT_EQ(outside, 0);
}

// A flat background replaces the sky pixel for pixel (a blended surface shows it through too),
// while the sky's colour still tints what the light shines on.
TEST_F(RenderGpuTest, AFlatBackgroundStandsInForTheSkyAndLeavesTheLightAlone) {
  Add(MeshKind::Box, Vector3(0, 0, 5), Color(1, 0, 0, 1), Vector3(1.5f));
  GameObject* glass = Add(MeshKind::Box, Vector3(1.2f, 1.2f, 4), Color(0, 1, 0, 0.5f), Vector3(1.0f));
  Material& m = glass->GetComponent<MeshRenderer>()->material();
  m.SetInt("_SrcBlend", 5);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_ZWrite", 0);
  m.EnableKeyword("_ALPHABLEND_ON");
  m.SetRenderQueue(3000);
  const auto withSky = Render();
  camera_->flatBackground = Color(0.2f, 0.6f, 0.4f, 1.0f);
  const auto flat = Render();
  camera_->flatBackground.reset();

  const Rgb flatColour{51, 153, 102};
  for (const auto& [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}) {
    const Rgb got = At(flat, x, y);
    EXPECT_EQ(std::tie(got.r, got.g, got.b), std::tie(flatColour.r, flatColour.g, flatColour.b)) << x << "," << y;
    const Rgb sky = At(withSky, x, y);
    EXPECT_NE(std::tie(sky.r, sky.g, sky.b), std::tie(flatColour.r, flatColour.g, flatColour.b)) << x << "," << y;
  }
  const Rgb lit = At(flat, kSize / 2, kSize / 2), litUnderSky = At(withSky, kSize / 2, kSize / 2);
  ASSERT_TRUE(Reddish(lit));
  EXPECT_EQ(std::tie(lit.r, lit.g, lit.b), std::tie(litUnderSky.r, litUnderSky.g, litUnderSky.b));
  // Where the glass overhangs the background, half of what is behind it shows through: the
  // flat colour in place of the sky.
  glass->SetActive(false);
  const auto skyAlone = Render();
  int overhang = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgb f = At(flat, x, y), s = At(withSky, x, y), behind = At(skyAlone, x, y);
      if (std::tie(f.r, f.g, f.b) == std::tie(flatColour.r, flatColour.g, flatColour.b) ||
          std::tie(f.r, f.g, f.b) == std::tie(s.r, s.g, s.b))
        continue;
      ++overhang;
      EXPECT_NEAR(f.r - s.r, (flatColour.r - behind.r) / 2.0, 2.0) << x << "," << y;
      EXPECT_NEAR(f.b - s.b, (flatColour.b - behind.b) / 2.0, 2.0) << x << "," << y;
    }
  }
  EXPECT_GT(overhang, 20);
}

TEST_F(RenderGpuTest, TheFourBlendSetUpsActAsTheirFactorsSay) {
  const auto background = Render();
  GameObject* box = Add(MeshKind::Box, Vector3(0, 0, 5), Color(1, 0, 0, 1), Vector3(4.0f));
  const Rgb opaque = At(Render(), kSize / 2, kSize / 2);
  const Rgb behind = At(background, kSize / 2, kSize / 2);
  ASSERT_TRUE(Reddish(opaque));

  struct Case {
    const char* mode;
    int src, dst, zWrite;
    const char* keyword;
    int queue;
    float alpha;
    float expectedShare;  // of the box's own colour; the rest is what is behind
  };
  const Case cases[] = {
      {"Opaque ignores alpha", 1, 0, 1, nullptr, -1, 0.2f, 1.0f},
      {"Cutout keeps the opaque part", 1, 0, 1, "_ALPHATEST_ON", 2450, 0.8f, 1.0f},
      {"Cutout drops the clear part", 1, 0, 1, "_ALPHATEST_ON", 2450, 0.3f, 0.0f},
      {"Fade blends by alpha", 5, 10, 0, "_ALPHABLEND_ON", 3000, 0.5f, 0.5f},
      {"Transparent premultiplies", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    Material& m = box->GetComponent<MeshRenderer>()->material();
    m.SetInt("_SrcBlend", c.src);
    m.SetInt("_DstBlend", c.dst);
    m.SetInt("_ZWrite", c.zWrite);
    for (const char* k : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"}) m.DisableKeyword(k);
    if (c.keyword) m.EnableKeyword(c.keyword);
    m.SetRenderQueue(c.queue);
    m.SetColor(Color(1, 0, 0, c.alpha));
    const Rgb got = At(Render(), kSize / 2, kSize / 2);
    auto expect = [&](int own, int back) { return c.expectedShare * own + (1.0f - c.expectedShare) * back; };
    EXPECT_NEAR(got.r, expect(opaque.r, behind.r), 3.0) << c.mode;
    EXPECT_NEAR(got.b, expect(opaque.b, behind.b), 3.0) << c.mode;
  }
}

TEST_F(RenderGpuTest, TilesCostTheSameDrawCallsWhateverTheirNumber) {
  camera_->transform().SetPosition(Vector3(0, 30, -20));
  camera_->transform().LookAt(Vector3(0, 0, 20));
  int drawCalls = -1;
  for (int n : {10, 4000}) {
    for (int i = static_cast<int>(engine_.roots().size()) - 1; i < n; ++i) {
      const int column = (i % 64 + 32) % 64 - 32;  // the first tiles in the middle, in view
      Add(MeshKind::HexTile, Vector3(column * 1.8f, 0, (i / 64) * 1.6f), Color(0.2f, 0.8f, 0.2f, 1));
    }
    Render();
    EXPECT_EQ(renderer_->stats().instances, static_cast<size_t>(n));
    EXPECT_GT(renderer_->stats().drawn, 0u);
    if (n > 1000) {
      EXPECT_LT(renderer_->stats().drawn, static_cast<size_t>(n));  // the rows out of view are culled
    }
    if (drawCalls >= 0) {
      EXPECT_EQ(renderer_->stats().drawCalls, drawCalls);
    }
    drawCalls = renderer_->stats().drawCalls;
  }
  EXPECT_LE(drawCalls, 16);
}

TEST_F(RenderGpuTest, AShadowFallsAwayFromTheLightOnlyWhenTheLightCastsThem) {
  camera_->transform().SetPosition(Vector3(0, 12, 0));
  camera_->transform().LookAt(Vector3(0, 0, 0), vec3::kForward);
  Add(MeshKind::Box, Vector3(0, -2, 0), Color(0.9f, 0.9f, 0.9f, 1), Vector3(30, 0.2f, 30));
  Add(MeshKind::Sphere, Vector3(0, 0, 0), Color(0.9f, 0.9f, 0.9f, 1), Vector3(1.5f));
  GameObject* sun = engine_.CreateGameObject("Sun");
  auto* light = sun->AddComponent<Light>();
  sun->transform().SetRotation(LookRotation(Vector3(1, -1, 0)));  // shines towards +x and down
  auto floorBrightness = [this](float worldX) {
    const auto px = Render();
    const auto pixel = CameraView::Of(*camera_, Vector2(kSize, kSize)).WorldToScreen(Vector3(worldX, -1.9f, 0));
    const Rgb c = At(px, static_cast<int>(pixel->x), static_cast<int>(pixel->y));
    return c.r + c.g + c.b;
  };
  light->shadows = true;
  EXPECT_LT(floorBrightness(1.9f), floorBrightness(-3.0f) - 60);
  light->shadows = false;
  EXPECT_NEAR(floorBrightness(1.9f), floorBrightness(-3.0f), 6);
}

TEST_F(RenderGpuTest, ATileCastsItsShadowOntoTheFloorBelow) {
  camera_->transform().SetPosition(Vector3(0, 12, 0));
  camera_->transform().LookAt(Vector3(0, 0, 0), vec3::kForward);
  Add(MeshKind::Box, Vector3(0, -2, 0), Color(0.9f, 0.9f, 0.9f, 1), Vector3(30, 0.2f, 30));
  Add(MeshKind::HexTile, Vector3(-2, 0, 0), Color(0.9f, 0.9f, 0.9f, 1));
  GameObject* sun = engine_.CreateGameObject("Sun");
  sun->AddComponent<Light>()->shadows = true;
  sun->transform().SetRotation(LookRotation(Vector3(1, -1, 0)));
  const auto px = Render();
  auto floorBrightness = [&](float worldX) {
    const auto pixel = CameraView::Of(*camera_, Vector2(kSize, kSize)).WorldToScreen(Vector3(worldX, -1.9f, 0));
    const Rgb c = At(px, static_cast<int>(pixel->x), static_cast<int>(pixel->y));
    return c.r + c.g + c.b;
  };
  // The light falls at 45 degrees: the tile's shadow lies about 2 units further along +x, and
  // this is the first frame drawn with it.
  EXPECT_LT(floorBrightness(0.0f), floorBrightness(4.5f) - 60);
  EXPECT_LT(floorBrightness(0.0f), floorBrightness(-4.0f) - 60);
}
}  // namespace

// The tiles merged into one mesh look as when each is drawn on its own (as a tile is while it
// flickers), shadows and the holes round the camera's focus included, but for a few pixels
// where neighbouring tiles meet (a tie of depth there can go either way with the order drawn).
TEST_F(RenderGpuTest, MergedTilesLookAsTilesDrawnOnTheirOwn) {
  camera_->transform().SetPosition(Vector3(0, 6, -9));
  camera_->transform().LookAt(Vector3(0, 0, 0));
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 12; ++i) {
    tiles.push_back(Add(MeshKind::HexTile, Vector3((i % 4 - 1.5f) * 1.8f, (i / 8) * 2.5f, (i / 4 % 2) * 1.6f - 3.0f),
                        Color(0.8f, 0.5f, 0.3f, 1)));
    tiles.back()->GetComponent<MeshRenderer>()->seeThrough = true;
  }
  GameObject* focus = Add(MeshKind::Sphere, Vector3(0, 0.5f, 0), Color(0.9f, 0.9f, 0.9f, 1));
  GameObject* sun = engine_.CreateGameObject("Sun");
  sun->AddComponent<Light>()->shadows = true;
  sun->transform().SetRotation(LookRotation(Vector3(0.3f, -0.8f, 0.5f)));
  for (const bool holes : {false, true}) {
    camera_->focus = holes ? focus : nullptr;
    std::vector<uint8_t> merged;
    for (int frame = 0; frame <= TileBatches::kSettleFrames; ++frame) merged = Render();  // still long enough
    for (GameObject* tile : tiles) {  // one frame's flicker, undone: every tile is drawn on its own
      Material& m = tile->GetComponent<MeshRenderer>()->material();
      const Color c = m.color();
      m.SetColor(Color(0.0f));
      Render();
      m.SetColor(c);
    }
    const std::vector<uint8_t> own = Render();
    int differing = 0;
    for (size_t i = 0; i < own.size(); i += 4) differing += !std::equal(&own[i], &own[i] + 3, &merged[i]);
    EXPECT_LE(differing, 8) << (holes ? "with holes" : "without holes");
  }
}

// A frame whose tiles' shadows come from the copy kept by an earlier frame looks as the same
// scene drawn by a renderer that has kept nothing, whatever changed in between: a shadow that
// moves, a tile that moves (and has settled back into the merged mesh), the light or the camera.
TEST_F(RenderGpuTest, ShadowsKeptFromAnEarlierFrameLookAsShadowsDrawnAfresh) {
  camera_->transform().SetPosition(Vector3(0, 9, -6));
  camera_->transform().LookAt(Vector3(0, 0, 0));
  Add(MeshKind::Box, Vector3(0, -2, 0), Color(0.9f, 0.9f, 0.9f, 1), Vector3(30, 0.2f, 30));
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 6; ++i) {
    tiles.push_back(Add(MeshKind::HexTile, Vector3((i % 3 - 1) * 1.8f, 0, (i / 3) * 1.6f - 1.0f), Color(0.8f, 0.5f, 0.3f, 1)));
  }
  GameObject* ball = Add(MeshKind::Sphere, Vector3(-1, 1, -2), Color(0.9f, 0.9f, 0.9f, 1));
  GameObject* sun = engine_.CreateGameObject("Sun");
  sun->AddComponent<Light>()->shadows = true;
  sun->transform().SetRotation(LookRotation(Vector3(0.5f, -1, 0.3f)));
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"the ball moves", [&] { ball->transform().SetPosition(Vector3(1, 1.5f, -2)); }},
      {"a tile moves", [&] { tiles[4]->transform().SetPosition(Vector3(0.5f, -0.8f, 0.9f)); }},
      {"the light turns", [&] { sun->transform().SetRotation(LookRotation(Vector3(-0.4f, -1, 0.2f))); }},
      {"the camera moves", [&] { camera_->transform().SetPosition(Vector3(0.7f, 8, -6.5f)); }},
  };
  for (int frame = 0; frame <= TileBatches::kSettleFrames; ++frame) Render();
  for (const Case& c : cases) {
    c.apply();
    std::vector<uint8_t> kept;
    for (int frame = 0; frame <= TileBatches::kSettleFrames + 1; ++frame) kept = Render();  // the tiles settle
    const int drawCalls = renderer_->stats().drawCalls;
    std::string error;
    const std::unique_ptr<Renderer> fresh = Renderer::Create(error);
    ASSERT_TRUE(fresh) << error;
    target_->Bind();
    fresh->Render(engine_, Vector2(kSize, kSize));
    EXPECT_EQ(ReadFramebuffer(kSize, kSize), kept) << c.change;
    EXPECT_LT(drawCalls, fresh->stats().drawCalls) << c.change << ": the tiles' shadows are drawn again";
  }
}

// The sky is drawn on every pixel the lava leaves open, whatever the camera's pose: none keeps
// the colour the frame was cleared to (the lava's sheets spare the sky's pass only rows they
// are sure to cover).
TEST_F(RenderGpuTest, WhereverTheLavaLeavesTheViewOpenTheSkyIsDrawn) {
  Add(MeshKind::LavaPlane, Vector3(0, -2, 0), Color(1, 0.3f, 0.1f, 1), Vector3(40, 1, 40));
  struct Pose {
    const char* view;
    Vector3 eye, lookAt;
  };
  const Pose poses[] = {
      {"down onto the lava", {0, 10, -4}, {0, -2, 0}},
      {"towards the horizon", {0, 2, 0}, {0, 1, 30}},
      {"over the sheet's edge", {0, 3, 15}, {0, -1, 40}},
      {"along the edge, tilted", {19, 1, -10}, {21, -1, 10}},
      {"grazing the surface", {0, -1.5f, -19}, {0, -1.6f, 20}},
  };
  const Color bg = camera_->background;
  auto cleared = [&](const Rgb& c) {
    return std::abs(c.r - bg.x * 255) < 1.5f && std::abs(c.g - bg.y * 255) < 1.5f && std::abs(c.b - bg.z * 255) < 1.5f;
  };
  for (const Pose& p : poses) {
    camera_->transform().SetPosition(p.eye);
    camera_->transform().LookAt(p.lookAt);
    const auto px = Render();
    int left = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) left += cleared(At(px, x, y));
    }
    EXPECT_EQ(left, 0) << p.view;
  }
}
