// The UI font's atlas built on its own thread: the same texture ImGui builds on the spot.
#include <gtest/gtest.h>

#include <cstring>

#include <imgui.h>

#include "platform/ui/font_measure.h"
#include "platform/ui/ui_font_atlas.h"

namespace {

TEST(UiFontAtlasTest, TheAtlasTakenFromItsThreadIsTheOneImGuiBuildsOnTheSpot) {
  ImFontAtlas here;
  ASSERT_NE(here.AddFontFromFileTTF(kUiFontPath, kUiFontPixels), nullptr) << "the UI font " << kUiFontPath;
  unsigned char* expected = nullptr;
  int width = 0, height = 0;
  here.GetTexDataAsRGBA32(&expected, &width, &height);

  UiFontAtlas fonts = UiFontAtlas::Start();
  const std::unique_ptr<ImFontAtlas> taken = fonts.Take();
  ASSERT_NE(taken, nullptr);
  ASSERT_TRUE(taken->IsBuilt());
  ASSERT_EQ(taken->Fonts.Size, 1);
  // Built to the RGBA texture the GL backend uploads, so the UI's first frame has nothing to build.
  ASSERT_NE(taken->TexPixelsRGBA32, nullptr);
  ASSERT_EQ(taken->TexWidth, width);
  ASSERT_EQ(taken->TexHeight, height);
  EXPECT_EQ(std::memcmp(taken->TexPixelsRGBA32, expected, static_cast<size_t>(width) * height * 4), 0);
  EXPECT_EQ(taken->Fonts[0]->CalcTextSizeA(30.0f, 1e9f, 0.0f, "PLAY").x,
            here.Fonts[0]->CalcTextSizeA(30.0f, 1e9f, 0.0f, "PLAY").x);
  EXPECT_EQ(fonts.Take(), nullptr) << "taken once";
}

// A window that fails to open drops the atlas untaken: its thread is waited for, not left running.
TEST(UiFontAtlasTest, AnAtlasNeverTakenEndsWithItsThread) {
  for (int i = 0; i < 3; ++i) {
    UiFontAtlas fonts = UiFontAtlas::Start();
    UiFontAtlas moved = std::move(fonts);
  }
  SUCCEED();
}

}  // namespace
