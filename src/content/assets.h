#pragma once
// Where the authored content lives, and how a bad asset is reported.
#include <stdexcept>
#include <string>

// A bad asset file: the message names the file and, where known, the line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path of an asset, given relative to the assets folder: $CRUMBLE_ASSETS if set, else the
// folder found beside the executable (see AssetRoot).
std::string AssetPath(const std::string& relative);
// The whole text of an asset file; throws ContentError when it cannot be read.
std::string ReadAssetText(const std::string& relative);
