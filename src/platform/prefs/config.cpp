/*
 * Parses a small TOML-like file into flat names and values, and looks them up with environment
 * variables taking precedence. Load goes line by line: a [section] header sets the prefix for the
 * names after it, and each pair is stored through Set. The first bad line ends the load with its
 * path and line number, and no partial Config is returned. Get and Has ask the environment on each
 * call, so a variable overrides values from the file and from Set alike.
 */
#include "platform/prefs/config.h"
#include "platform/core/regular_file.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {
std::string Trim(const std::string& text) {
  // Trimming \r lets files with CRLF line ends parse the same.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsBareName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

// A value as TOML writes it: "basic" with escapes, 'literal', or a bare word or number;
// a trailing # comment is dropped. False when quotes are not closed or an escape is unknown.
bool ParseValue(const std::string& raw, std::string& value) {
  value.clear();
  if (raw.empty()) return false;
  const char quote = raw[0];
  if (quote != '"' && quote != '\'') {
    // `8080 # port` gives `8080`; a value that is only a comment ends up empty and is refused.
    value = Trim(raw.substr(0, raw.find('#')));
    return !value.empty();
  }
  size_t i = 1;
  for (; i < raw.size() && raw[i] != quote; ++i) {
    if (quote == '"' && raw[i] == '\\') {
      // Steps onto the escaped character, so the loop test never sees an escaped quote as the
      // closing one: "a\"b" gives a"b.
      if (++i >= raw.size()) return false;
      switch (raw[i]) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case '"': value += '"'; break;
        case '\\': value += '\\'; break;
        default: return false;
      }
    } else {
      value += raw[i];
    }
  }
  if (i >= raw.size()) return false;
  const std::string rest = Trim(raw.substr(i + 1));
  // Only a comment may follow the closing quote: `"a" # x` passes, `"a" b` fails.
  return rest.empty() || rest[0] == '#';
}
}  // namespace

std::optional<Config> Config::Load(const std::string& path, std::string& error) {
  std::string readError;
  const std::optional<std::string> contents = ReadRegularFile(path, readError);
  if (!contents) {
    error = "cannot read the config file: " + readError;
    return std::nullopt;
  }
  std::istringstream in(*contents);
  Config config;
  config.path_ = path;
  std::string section;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (text[0] == '[') {
      const auto close = text.find(']');
      if (close == std::string::npos) {
        error = where + "expected [section]";
        return std::nullopt;
      }
      section = Trim(text.substr(1, close - 1));
      const std::string after = Trim(text.substr(close + 1));
      if (!IsBareName(section) || (!after.empty() && after[0] != '#')) {
        error = where + "expected [section]";
        return std::nullopt;
      }
      continue;
    }
    const auto equals = text.find('=');
    // A line without `=` gets an empty name, which IsBareName refuses, so `equals + 1` below is
    // only reached with a real position.
    const std::string name = equals == std::string::npos ? "" : Trim(text.substr(0, equals));
    if (!IsBareName(name)) {
      error = where + "expected name = value";
      return std::nullopt;
    }
    std::string value;
    if (!ParseValue(Trim(text.substr(equals + 1)), value)) {
      error = where + "bad value for " + name;  // the value itself may be a secret
      return std::nullopt;
    }
    // `port = 1` under [net] is stored as `net.port`.
    const std::string full = section.empty() ? name : section + "." + name;
    if (config.lines_.count(full) == 0) config.lines_[full] = number;
    config.Set(full, value);
  }
  return config;
}

std::string Config::EnvName(const std::string& name) {
  std::string env = "CRUMBLE_";
  for (char c : name) {
    // `net.max-size` becomes CRUMBLE_NET_MAX_SIZE; names differing only in case or in these
    // separators share one variable.
    env += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return env;
}

std::string Config::Get(const std::string& name, const std::string& fallback) const {
  if (const char* env = std::getenv(EnvName(name).c_str())) return env;
  const auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

bool Config::Has(const std::string& name) const {
  return std::getenv(EnvName(name).c_str()) != nullptr || values_.count(name) > 0;
}

void Config::Set(const std::string& name, const std::string& value) {
  // names_ lists a name once, in the order first set; setting it again only replaces the value.
  if (values_.count(name) == 0) names_.push_back(name);
  values_[name] = value;
}

std::string Config::Where(const std::string& name) const {
  const auto it = lines_.find(name);
  return it == lines_.end() ? std::string() : path_ + ":" + std::to_string(it->second) + ": ";
}
