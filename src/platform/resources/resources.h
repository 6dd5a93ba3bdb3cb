#pragma once
// Data assets loaded by name, as an editor's resources folder would hold them. Each asset is a
// text file "<name>.txt" in the resource directory whose first line names its class
// ("class SkinControl"); the class registered under that name reads the rest. Loaded assets
// are owned here and kept until unloaded; a handle to one tests false once it is unloaded.
//
// File format shared by every asset class: one record a line, words separated by blanks, a
// word starting with "#" starts a comment unless it is a colour like "#FFAA00", blank lines are
// skipped.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"

// The base of every loadable data asset.
class ScriptableObject : public Object {
 public:
  ~ScriptableObject() override = default;
};

// A bad asset file; the message names the file and the line.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One record line of an asset file, split into words.
struct ResourceLine {
  int number = 0;  // 1-based line in the file
  std::vector<std::string> words;
};

// The record lines of an asset file after its class line.
struct ResourceFile {
  std::string path;
  std::vector<ResourceLine> lines;
  // A ResourceError "path:line: message".
  [[noreturn]] void Fail(int line, const std::string& message) const;
  // words[i] of `line` as an integer in [min, max]; fails naming `what` otherwise.
  long long Integer(const ResourceLine& line, size_t i, long long min, long long max, const char* what) const;
};

class Resources {
 public:
  using Reader = std::function<std::unique_ptr<ScriptableObject>(const ResourceFile&)>;

  // The directory the asset files are read from.
  static void SetDirectory(std::string directory);
  static const std::string& directory();
  // The file the asset `name` is read from.
  static std::string PathOf(const std::string& name);

  // The asset `name` if it is (or derives from) T, loading it synchronously when it is not
  // loaded yet; nullptr when the file is missing, bad or of another class, with LastError naming
  // the file and line (the caller says it: this is asked again and again). A failed load is
  // tried again on the next call.
  template <class T>
  static T* Load(const std::string& name) {
    RegisterClass(T::kClassName, [](const ResourceFile& file) -> std::unique_ptr<ScriptableObject> {
      return T::Read(file);
    });
    return dynamic_cast<T*>(LoadObject(name));
  }

  // Why the last load of `name` failed; empty after a load that succeeded.
  static std::string LastError(const std::string& name);
  // Destroys a loaded asset (handles to it test false) or every one.
  static void Unload(const std::string& name);
  static void UnloadAll();
  // How many times an asset file has been read (tests see whether a load was cached).
  static int fileReads();

 private:
  static void RegisterClass(const std::string& className, Reader reader);
  static ScriptableObject* LoadObject(const std::string& name);
};
