// Screenshots as PNG files: what is written reads back as the same picture, the right way up.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/render/render_target.h"

namespace {

TEST(PngWriteTest, WrittenPicturesReadBackPixelForPixel) {
  const std::string path = (std::filesystem::temp_directory_path() / ("crumble_png_" + std::to_string(::getpid()) + ".png")).string();
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{17, 5}, Size{64, 33}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Rows bottom up as the GL reads them; the alpha written is whatever the framebuffer held.
    std::vector<uint8_t> rgba(static_cast<size_t>(size.width) * size.height * 4);
    uint32_t noise = 12345;
    for (uint8_t& b : rgba) {
      noise = noise * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(noise >> 24);
    }
    std::string error;
    ASSERT_TRUE(WritePng(path, size.width, size.height, rgba, error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, size.width);
    EXPECT_EQ(h, size.height);
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* want = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        const unsigned char* got = &read[(static_cast<size_t>(y) * w + x) * 4];
        wrong += want[0] != got[0] || want[1] != got[1] || want[2] != got[2] || got[3] != 255;
      }
    }
    stbi_image_free(read);
    EXPECT_EQ(wrong, 0);
  }
  std::filesystem::remove(path);
}

TEST(PngWriteTest, AFolderOrAMissingPlaceIsAClearFailure) {
  const std::vector<uint8_t> pixel(4, 200);
  for (const std::string& path : {std::filesystem::temp_directory_path().string(), std::string("/nonexistent/dir/x.png")}) {
    std::string error;
    EXPECT_FALSE(WritePng(path, 1, 1, pixel, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(WritePng("/tmp/never.png", 2, 2, pixel, error));
  EXPECT_EQ(error, "no image to write");
}

}  // namespace
