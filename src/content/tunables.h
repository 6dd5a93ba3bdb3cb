#pragma once
// Values the scene editor would have set on behaviours (speeds, forces, counts, prices), read
// once from a TOML file under assets/tunables/ with a default for every key. A value of the
// wrong type, or outside its bounds, is replaced by the default (or clamped) with a warning
// that names the file and the key; a file that does not parse, or that holds a key or table
// the game does not read, is a ContentError naming the file and the line.
#include <map>
#include <memory>
#include <string>

class Tunables {
 public:
  // Loads assets/tunables/<name>.toml (an absent file means: every default).
  static Tunables Load(const std::string& name);
  // `file` names the tunables file ("player") whose keys the text may hold; empty: any keys.
  static Tunables FromText(const std::string& text, const std::string& sourceName, const std::string& file = "");

  float Float(const std::string& key, float defaultValue, float min, float max) const;
  int Int(const std::string& key, int defaultValue, int min, int max) const;
  std::string String(const std::string& key, const std::string& defaultValue) const;
  bool Bool(const std::string& key, bool defaultValue) const;
  // Whether the file sets `key`. A list "key = [a, b]" sets "key.0" and "key.1".
  bool Has(const std::string& key) const;

  struct Value;

 private:
  std::string source_;
  std::shared_ptr<const std::map<std::string, std::shared_ptr<Value>>> values_;
};
