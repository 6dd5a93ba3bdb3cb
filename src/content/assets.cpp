/*
 * Joins asset paths onto the asset root and reads whole files, turning a failed read into a
 * ContentError that carries the reader's message.
 */
#include "content/assets.h"

#include <sstream>

#include "platform/resources/asset_root.h"
#include "platform/core/regular_file.h"

std::string AssetPath(const std::string& relative) {
  return AssetRoot() + "/" + relative;
}

std::string ReadAssetText(const std::string& relative) {
  const std::string path = AssetPath(relative);
  std::string error;
  std::optional<std::string> text = ReadRegularFile(path, error);
  if (!text) throw ContentError(error);
  return std::move(*text);
}
