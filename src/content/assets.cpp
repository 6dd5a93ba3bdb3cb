#include "content/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string AssetPath(const std::string& relative) {
  const char* dir = std::getenv("CRUMBLE_ASSETS");
  const std::string root = dir && *dir ? dir : CRUMBLE_SOURCE_ASSETS;
  return root + "/" + relative;
}

std::string ReadAssetText(const std::string& relative) {
  const std::string path = AssetPath(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
