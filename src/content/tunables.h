#pragma once
// Values the scene editor would have set on behaviours (speeds, forces, counts, prices), read
// once from a TOML file under assets/tunables/. Every key is declared in content/tunable_keys.h
// with its default and bounds, and a file is checked against those declarations as it loads: a
// file that does not parse, a key or table the game does not read, a value of the wrong type or
// outside its bounds is a ContentError naming the file, the line and the key, so the game never
// runs on a value it did not understand.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/tunable_keys.h"

class Tunables {
 public:
  // Loads assets/tunables/<file>.toml (an absent file means: every default), then applies this
  // run's overrides for that file.
  static Tunables Load(const std::string& file);
  // The same from text; `sourceName` names it in messages. No overrides apply.
  static Tunables FromText(const std::string& text, const std::string& sourceName, const std::string& file);

  // The value the file sets, else the declared default.
  float Get(const FloatTunable& key) const;
  int Get(const IntTunable& key) const;
  bool Get(const BoolTunable& key) const;
  std::vector<int> Get(const IntListTunable& key) const;

  // Sets `file`'s `key` to `value` (written as in a tunables file: 4.5, 12, true, [1, 2]) for
  // every later Load of this run, checked as the file would be. False with `error` (naming the
  // file and key) when the key is not declared or the value does not fit it.
  static bool Override(std::string_view file, std::string_view key, const std::string& value, std::string& error);
  static void ClearOverrides();

  struct Value;

 private:
  // A key of another file, or one missing from the declarations' table, is a fault of the code.
  void CheckDeclared(std::string_view file, std::string_view key) const;

  std::string file_;
  std::shared_ptr<const std::map<std::string, Value>> values_;
};
