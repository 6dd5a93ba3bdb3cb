// Screenshots as PNG files: what is written reads back as the same picture, the right way up.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/render/render_target.h"

namespace {

// The image data of a PNG file inflated by zlib, which checks the stream's own checksum (stb's
// reader does not); empty when zlib refuses it.
std::vector<uint8_t> InflatedImageData(const std::string& path, size_t expected) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> data;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t size = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) | (size_t{file[at + 2]} << 8) | file[at + 3];
    if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT") {
      data.insert(data.end(), file.begin() + at + 8, file.begin() + at + 8 + size);
    }
    at += size + 12;
  }
  std::vector<uint8_t> inflated(expected + 1);
  uLongf size = inflated.size();
  if (uncompress(inflated.data(), &size, data.data(), data.size()) != Z_OK) return {};
  inflated.resize(size);
  return inflated;
}

TEST(PngWriteTest, WrittenPicturesReadBackPixelForPixel) {
  const std::string path = (std::filesystem::temp_directory_path() / ("crumble_png_" + std::to_string(::getpid()) + ".png")).string();
  struct Size {
    int width, height;
  };
  // The taller ones are deflated in bands side by side, one of them of uneven bands.
  for (const Size size :
       {Size{1, 1}, Size{3, 2}, Size{17, 5}, Size{64, 33}, Size{40, 130}, Size{9, 263}, Size{5, 601}}) {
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
    const size_t rows = static_cast<size_t>(size.height) * (1 + size.width * 3);
    EXPECT_EQ(InflatedImageData(path, rows).size(), rows) << "zlib reads the whole image, its checksum right";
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
