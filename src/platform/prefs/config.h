#pragma once
// Per-deployment settings (ad SDK key, ad unit ids, attribution key, ...): read from the
// --config file (TOML, or plain `name = value` lines), each overridable by the environment
// variable CRUMBLE_<NAME> (name upper-cased, dots and dashes as underscores).
// Values may be secrets: never log them.
#include <map>
#include <optional>
#include <string>
#include <vector>

class Config {
 public:
  // Parses `path`; on failure returns nullopt and sets `error` (file and line, no values).
  static std::optional<Config> Load(const std::string& path, std::string& error);

  // The setting, the environment override first; `fallback` when neither has it.
  std::string Get(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const;

  // The environment variable that overrides `name`.
  static std::string EnvName(const std::string& name);

  void Set(const std::string& name, const std::string& value);

  // Every name the file (or Set) gives, in the order first given.
  const std::vector<std::string>& Names() const { return names_; }
  // "file:line: " where the file gives `name`; empty for a name it does not give.
  std::string Where(const std::string& name) const;

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
  std::map<std::string, int> lines_;
  std::vector<std::string> names_;
};
