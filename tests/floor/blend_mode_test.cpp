// The four blend set-ups a material can be switched between, and values outside them.
#include <gtest/gtest.h>

#include <tuple>

#include "floor/deneme.h"
#include "platform/render/material.h"

namespace {

using BlendMode = deneme::BlendMode;

// Everything the switch writes: blend factors, depth writing, alpha keywords, queue.
auto State(const Material& m) {
  return std::make_tuple(m.GetInt("_SrcBlend"), m.GetInt("_DstBlend"), m.GetInt("_ZWrite"),
                         m.IsKeywordEnabled("_ALPHATEST_ON"), m.IsKeywordEnabled("_ALPHABLEND_ON"),
                         m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), m.renderQueue());
}

TEST(BlendModeTest, EachModeWritesItsSetUpWhateverCameBefore) {
  const struct {
    BlendMode mode;
    std::tuple<int, int, int, bool, bool, bool, int> expected;
  } cases[] = {
      {BlendMode::Opaque, {1, 0, 1, false, false, false, -1}},
      {BlendMode::Cutout, {1, 0, 1, true, false, false, 2450}},
      {BlendMode::Fade, {5, 10, 0, false, true, false, 3000}},
      {BlendMode::Transparent, {1, 10, 0, false, false, true, 3000}},
  };
  for (const auto& c : cases) {
    for (const auto& before : cases) {
      SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(before.mode) << " to "
                                      << static_cast<int>(c.mode));
      Material m("tile");
      deneme::ChangeRenderMode(m, before.mode);
      deneme::ChangeRenderMode(m, c.mode);
      EXPECT_EQ(State(m), c.expected);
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

}  // namespace
