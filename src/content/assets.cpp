#include "content/assets.h"

#include <fstream>
#include <sstream>

#include "platform/resources/asset_root.h"

std::string AssetPath(const std::string& relative) {
  return AssetRoot() + "/" + relative;
}

std::string ReadAssetText(const std::string& relative) {
  const std::string path = AssetPath(relative);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
