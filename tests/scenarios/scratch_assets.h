#pragma once
// A scratch folder for one test holding the game's assets: each subfolder linked to the shipped
// one, but for one whose files are copied, so that the test can break them.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

struct ScratchAssets {
  std::filesystem::path dir;  // its assets are in dir/assets
  ScratchAssets(const std::string& id, const std::string& copied)
      : dir(std::filesystem::path(testing::TempDir()) / (id + "_" + std::to_string(getpid()))) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / copied);
    for (const auto& entry : fs::directory_iterator(CRUMBLE_SOURCE_ASSETS)) {
      if (entry.path().filename() != copied) fs::create_symlink(entry.path(), dir / "assets" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(fs::path(CRUMBLE_SOURCE_ASSETS) / copied)) {
      fs::copy_file(entry.path(), dir / "assets" / copied / entry.path().filename());
    }
  }
  // Writes `to` over the first `from` in the file; returns the line it is on (0: not found).
  int Replace(const std::filesystem::path& relative, const std::string& from, const std::string& to) const {
    std::ifstream in(dir / relative);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t at = text.find(from);
    if (at == std::string::npos) return 0;
    text.replace(at, from.size(), to);
    std::filesystem::remove(dir / relative);
    std::ofstream(dir / relative) << text;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  }
  ~ScratchAssets() { std::filesystem::remove_all(dir); }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;
};
