#include "platform/resources/asset_root.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

#ifdef __EMSCRIPTEN__
// Under node the program is the script node was given (crumble.js); in a page there is none.
EM_JS(void, ScriptDir, (char* out, int size), {
  if (typeof process == "object" && process.argv.length > 1) {
    stringToUTF8(require("path").dirname(require("path").resolve(process.argv[1])), out, size);
  }
});

std::string ExecutableDir() {
  char dir[4096] = "";
  ScriptDir(dir, sizeof dir);
  return dir;
}
#else
std::string ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
#endif

std::string AssetsBesideExecutable() {
  const fs::path exe = ExecutableDir();
  // Installed (bin/ beside share/), a build tree (its assets link), a test binary one below it.
  const std::vector<fs::path> candidates = {exe / ".." / "share" / "crumble", exe / "assets", exe / ".." / "assets"};
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (fs::is_directory(candidate / "levels", ec)) return candidate.lexically_normal().string();
  }
  return candidates.front().lexically_normal().string();
}

std::string AssetRoot() {
  static const std::string beside = AssetsBesideExecutable();
  const char* dir = std::getenv("CRUMBLE_ASSETS");
  return dir && *dir ? std::string(dir) : beside;
}
