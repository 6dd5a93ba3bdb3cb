/*
 * Loads named text files into objects and keeps each one for later calls. LoadObject splits the
 * file into a class name and numbered lines of words, then hands these to the reader registered
 * under that class, so RegisterClass must come before the load. Failures travel as ResourceError
 * up to LoadObject, which turns them into a null result and a text for LastError. All calls share
 * one Store.
 */
#include "platform/resources/resources.h"
#include "platform/core/quoted.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/core/log.h"
#include "platform/resources/asset_root.h"
#include "platform/core/regular_file.h"

namespace {
// The assets folder's "resources", found as every other asset is.
std::string DefaultDirectory() { return AssetRoot() + "/resources"; }

// `loaded` owns the objects; callers get plain pointers that last until the object is unloaded.
struct Store {
  std::string directory = DefaultDirectory();
  std::map<std::string, Resources::Reader> readers;
  std::map<std::string, std::unique_ptr<ScriptableObject>> loaded;
  std::map<std::string, std::string> errors;
  int fileReads = 0;
};

// Built on the first call, so a call during static initialization finds it ready; the default
// directory is settled at that moment too.
Store& TheStore() {
  static Store store;
  return store;
}

// Exactly six hex digits must follow the sign, so "#note" starts a comment while "#facade" is kept
// as a word.
bool IsColour(const std::string& word) {
  return word.size() == 7 && word[0] == '#' &&
         word.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// The words of a line up to its comment: a word starting with "#" that is not a colour
// ("#FFAA00") starts one.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) {
    if (w[0] == '#' && !IsColour(w)) break;
    words.push_back(w);
  }
  return words;
}

// Reads `path`: its class name and its record lines. Throws ResourceError.
ResourceFile ReadFile(const std::string& path, std::string& className, int& classLine) {
  std::string error;
  const std::optional<std::string> contents = ReadRegularFile(path, error);
  if (!contents) throw ResourceError(error);
  std::istringstream in(*contents);
  ResourceFile file{path, {}};
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    // Blank and comment lines are counted as well, so the numbers in messages match the file.
    ++number;
    std::vector<std::string> words = Words(text);
    if (words.empty()) continue;
    // An empty className means the class line is still to come, so the caller must pass it in
    // empty.
    if (className.empty()) {
      if (words[0] != "class" || words.size() != 2) file.Fail(number, "the first line must be \"class NAME\"");
      className = words[1];
      classLine = number;
      continue;
    }
    file.lines.push_back({number, std::move(words)});
  }
  if (className.empty()) file.Fail(number, "empty file, no \"class NAME\" line");
  return file;
}
}  // namespace

void ResourceFile::Fail(int line, const std::string& message) const {
  throw ResourceError(Str(path, ":", line, ": ", message));
}

long long ResourceFile::Integer(const ResourceLine& line, size_t i, long long min, long long max,
                                const char* what) const {
  if (i >= line.words.size()) Fail(line.number, Str("missing ", what));
  const std::string& word = line.words[i];
  long long value = 0;
  // The whole word must be used up: "12x" stops at the x and fails. A number too big for long long
  // sets ec and gets the same message.
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    Fail(line.number, Str(what, " ", Quoted(word), " is not a whole number"));
  if (value < min || value > max) Fail(line.number, Str(what, " ", value, " is outside ", min, " to ", max));
  return value;
}

void Resources::SetDirectory(std::string directory) { TheStore().directory = std::move(directory); }
const std::string& Resources::directory() { return TheStore().directory; }
std::string Resources::PathOf(const std::string& name) { return TheStore().directory + "/" + name + ".txt"; }

void Resources::RegisterClass(const std::string& className, Reader reader) {
  // The first reader registered for a name stays; a later one is ignored.
  TheStore().readers.try_emplace(className, std::move(reader));
}

ScriptableObject* Resources::LoadObject(const std::string& name) {
  Store& store = TheStore();
  if (const auto it = store.loaded.find(name); it != store.loaded.end()) return it->second.get();
  const std::string path = PathOf(name);
  try {
    // Counts attempts, failed ones too. A failure is not kept in `loaded`, so the next call tries
    // the file again.
    ++store.fileReads;
    std::string className;
    int classLine = 0;
    const ResourceFile file = ReadFile(path, className, classLine);
    const auto reader = store.readers.find(className);
    if (reader == store.readers.end()) file.Fail(classLine, "no asset class named " + Quoted(className));
    std::unique_ptr<ScriptableObject> object = reader->second(file);
    // A success clears the message of an earlier failed try, so LastError is empty again.
    store.errors.erase(name);
    return (store.loaded[name] = std::move(object)).get();
  } catch (const ResourceError& e) {
    store.errors[name] = e.what();
    return nullptr;
  }
}

std::string Resources::LastError(const std::string& name) {
  const auto it = TheStore().errors.find(name);
  return it == TheStore().errors.end() ? std::string() : it->second;
}

// Destroys the object, so pointers LoadObject gave out for it must no longer be used; the next
// load reads the file anew.
void Resources::Unload(const std::string& name) { TheStore().loaded.erase(name); }
void Resources::UnloadAll() { TheStore().loaded.clear(); }
int Resources::fileReads() { return TheStore().fileReads; }
