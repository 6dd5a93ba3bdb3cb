// The four blend set-ups a material can be switched between: what the renderer makes of each and
// what it draws, whatever set-up came before; and values outside them.
#include <gtest/gtest.h>

#include <tuple>

#include "floor/deneme.h"
#include "platform/render/blend_state.h"
#include "platform/render/material.h"
#include "platform/render_gpu_fixture.h"

namespace {

using BlendMode = deneme::BlendMode;
constexpr BlendMode kModes[] = {BlendMode::Opaque, BlendMode::Cutout, BlendMode::Fade, BlendMode::Transparent};

// Everything the switch writes: blend factors, depth writing, alpha keywords, queue.
auto State(const Material& m) {
  return std::make_tuple(m.GetInt("_SrcBlend"), m.GetInt("_DstBlend"), m.GetInt("_ZWrite"),
                         m.IsKeywordEnabled("_ALPHATEST_ON"), m.IsKeywordEnabled("_ALPHABLEND_ON"),
                         m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), m.renderQueue());
}

// How the renderer takes each mode: opaque and cut-out surfaces hide what is behind and write
// depth in the opaque queues; fade and transparent ones let it show through, drawn far to near
// without writing depth, transparent with its colour premultiplied by alpha.
TEST(BlendModeTest, EachModeReachesTheRendererAsItsNameSaysWhateverCameBefore) {
  const struct {
    BlendMode mode;
    bool blends, zWrite, alphaTest, premultiply, sorted;
  } cases[] = {
      {BlendMode::Opaque, false, true, false, false, false},
      {BlendMode::Cutout, false, true, true, false, false},
      {BlendMode::Fade, true, false, false, false, true},
      {BlendMode::Transparent, true, false, false, true, true},
  };
  for (const auto& c : cases) {
    for (BlendMode before : kModes) {
      SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(before) << " to " << static_cast<int>(c.mode));
      Material m("tile");
      deneme::ChangeRenderMode(m, before);
      deneme::ChangeRenderMode(m, c.mode);
      const BlendState s = BlendStateOf(&m);
      EXPECT_EQ(s.blends(), c.blends);
      EXPECT_EQ(s.zWrite, c.zWrite);
      EXPECT_EQ(s.alphaTest, c.alphaTest);
      EXPECT_EQ(s.premultiply, c.premultiply);
      EXPECT_EQ(s.sortedBackToFront(), c.sorted);
      // The same as switching a fresh material: nothing of the set-up before is left.
      Material fresh("tile");
      deneme::ChangeRenderMode(fresh, c.mode);
      EXPECT_EQ(State(m), State(fresh));
    }
  }
}

TEST(BlendModeTest, OpaqueAgainChangesNothingAndUnknownModesWriteNothing) {
  Material m("tile", Color(0.2f, 0.4f, 0.6f, 0.3f));
  deneme::ChangeRenderMode(m, BlendMode::Fade);
  const auto fade = State(m);
  for (int value : {-1, 4, 1000}) {
    deneme::ChangeRenderMode(m, static_cast<BlendMode>(value));
    EXPECT_EQ(State(m), fade) << value;
  }

  deneme::ChangeRenderMode(m, BlendMode::Opaque);
  const auto opaque = State(m);
  deneme::ChangeRenderMode(m, BlendMode::Opaque);
  EXPECT_EQ(State(m), opaque);
  EXPECT_EQ(m.color(), Color(0.2f, 0.4f, 0.6f, 0.3f)) << "the colour is the caller's";
}

// Switching to the set-up already written is skipped, but only while nothing has changed it:
// a property, keyword or queue written by hand since makes the next switch write it in full.
TEST(BlendModeTest, ASetUpChangedByHandIsWrittenAgainInFull) {
  const struct {
    const char* what;
    void (*change)(Material&);
  } cases[] = {
      {"a blend factor", [](Material& m) { m.SetInt("_SrcBlend", 5); }},
      {"depth writing", [](Material& m) { m.SetInt("_ZWrite", 0); }},
      {"a keyword on", [](Material& m) { m.EnableKeyword("_ALPHABLEND_ON"); }},
      {"a keyword off", [](Material& m) { m.DisableKeyword("_ALPHATEST_ON"); }},
      {"the queue", [](Material& m) { m.SetRenderQueue(3000); }},
  };
  for (const auto& c : cases) {
    for (BlendMode mode : kModes) {
      SCOPED_TRACE(testing::Message() << c.what << ", mode " << static_cast<int>(mode));
      Material m("tile");
      deneme::ChangeRenderMode(m, mode);
      const auto written = State(m);
      c.change(m);
      deneme::ChangeRenderMode(m, mode);
      EXPECT_EQ(State(m), written);
      // A copy keeps the set-up and what it knows of it.
      Material copy = m;
      c.change(copy);
      deneme::ChangeRenderMode(copy, mode);
      EXPECT_EQ(State(copy), written);
    }
  }
}

// What lands in the pixel: a red box with each mode (switched to from every other) over the blue
// background, as a share of the box's own colour, the rest being what is behind.
TEST_F(RenderGpuTest, EachBlendModeDrawsByItsAlphaAsItsNameSays) {
  const Rgb behind = At(Render(), kSize / 2, kSize / 2);
  GameObject* box = Add(MeshKind::Box, Vector3(0, 0, 5), Color(1, 0, 0, 1), Vector3(4.0f));
  const Rgb own = At(Render(), kSize / 2, kSize / 2);
  ASSERT_TRUE(Reddish(own));

  const struct {
    const char* what;
    BlendMode mode;
    float alpha;
    float share;
  } cases[] = {
      {"Opaque ignores alpha", BlendMode::Opaque, 0.2f, 1.0f},
      {"Cutout keeps the opaque part", BlendMode::Cutout, 0.8f, 1.0f},
      {"Cutout drops the clear part", BlendMode::Cutout, 0.3f, 0.0f},
      {"Fade blends by alpha", BlendMode::Fade, 0.5f, 0.5f},
      {"Transparent blends its premultiplied colour", BlendMode::Transparent, 0.25f, 0.25f},
  };
  Material& m = box->GetComponent<MeshRenderer>()->material();
  for (const auto& c : cases) {
    for (BlendMode before : kModes) {
      SCOPED_TRACE(testing::Message() << c.what << ", from " << static_cast<int>(before));
      deneme::ChangeRenderMode(m, before);
      deneme::ChangeRenderMode(m, c.mode);
      m.SetColor(Color(1, 0, 0, c.alpha));
      const Rgb got = At(Render(), kSize / 2, kSize / 2);
      auto expect = [&](int mine, int back) { return c.share * mine + (1.0f - c.share) * back; };
      EXPECT_NEAR(got.r, expect(own.r, behind.r), 3.0);
      EXPECT_NEAR(got.b, expect(own.b, behind.b), 3.0);
    }
  }
}

}  // namespace
