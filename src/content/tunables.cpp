#include "content/tunables.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <toml++/toml.h>
#include <variant>

#include "content/assets.h"
#include "platform/core/log.h"

struct Tunables::Value {
  std::variant<double, int64_t, std::string, bool> v;
  int line = 0;
};

namespace {
void Flatten(const toml::table& table, const std::string& prefix,
             std::map<std::string, std::shared_ptr<Tunables::Value>>& out);

// Every key the game reads from each tunables file ("section.key" for a key in [section]).
const std::map<std::string, std::set<std::string>>& KnownKeys() {
  static const std::map<std::string, std::set<std::string>> keys = {
      {"player",
       {"speed", "jump_force", "drag.speed", "drag.jump_force", "body.mass", "body.drag", "body.capsule_radius",
        "body.capsule_height", "body.foot_lift", "probes.bunny_ray_forward", "probes.bunny_ray_height",
        "probes.front_forward", "probes.front_height", "ground_check.half_height", "ground_check.width",
        "label.height", "camera.follow_speed", "camera.offset_x", "camera.offset_y", "camera.offset_z"}},
      {"bots",
       {"speed", "body.mass", "body.capsule_radius", "body.capsule_height", "body.foot_lift", "probes.front_forward",
        "probes.front_height", "probes.foot_forward", "probes.foot_height", "label.height"}},
      {"floor", {"coinCount"}},
      {"match",
       {"light.pitch", "light.yaw", "light.intensity", "music.loop", "autopilot.directions", "autopilot.look_ahead",
        "autopilot.probes", "autopilot.probe_depth", "autopilot.fall_depth", "autopilot.wall_probe",
        "autopilot.keep_heading", "autopilot.turn_rate", "autopilot.run_speed", "autopilot.drag_pixels"}},
  };
  return keys;
}

// Reports the first key or table of `table` that `known` does not hold, as level files do.
void OnlyKnownKeys(const toml::table& table, const std::string& prefix, const std::set<std::string>& known,
                   const std::string& sourceName) {
  for (const auto& [k, node] : table) {
    const std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    const auto line = std::max<toml::source_index>(1, node.source().begin.line);
    if (const auto* sub = node.as_table()) {
      const auto inside = known.lower_bound(key + ".");
      if (inside == known.end() || inside->rfind(key + ".", 0) != 0) {
        throw ContentError(Str(sourceName, ":", line, ": unknown table [", key, "]"));
      }
      OnlyKnownKeys(*sub, key, known, sourceName);
    } else if (known.count(key) == 0) {
      throw ContentError(Str(sourceName, ":", line, ": unknown key '", key, "'"));
    }
  }
}
}  // namespace

Tunables Tunables::Load(const std::string& name) {
  const std::string path = AssetPath("tunables/" + name + ".toml");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Tunables t;
    t.source_ = path;
    t.values_ = std::make_shared<std::map<std::string, std::shared_ptr<Value>>>();
    return t;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path, name);
}

Tunables Tunables::FromText(const std::string& text, const std::string& sourceName, const std::string& file) {
  Tunables t;
  t.source_ = sourceName;
  auto values = std::make_shared<std::map<std::string, std::shared_ptr<Value>>>();
  try {
    const toml::table table = toml::parse(text, sourceName);
    if (const auto known = KnownKeys().find(file); known != KnownKeys().end()) {
      OnlyKnownKeys(table, "", known->second, sourceName);
    }
    Flatten(table, "", *values);
  } catch (const toml::parse_error& e) {
    throw ContentError(Str(sourceName, ":", e.source().begin.line, ": ", e.description()));
  }
  t.values_ = std::move(values);
  return t;
}

namespace {
void Flatten(const toml::table& table, const std::string& prefix,
             std::map<std::string, std::shared_ptr<Tunables::Value>>& out) {
  for (const auto& [k, node] : table) {
    const std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    auto value = std::make_shared<Tunables::Value>();
    value->line = static_cast<int>(node.source().begin.line);
    if (const auto* sub = node.as_table()) {
      Flatten(*sub, key, out);
      continue;
    }
    if (const auto* list = node.as_array()) {  // entries are keys "key.0", "key.1", ...
      toml::table entries;
      for (size_t i = 0; i < list->size(); ++i) entries.insert(std::to_string(i), *list->get(i));
      Flatten(entries, key, out);
      continue;
    }
    if (auto f = node.value_exact<double>()) {
      value->v = *f;
    } else if (auto i = node.value_exact<int64_t>()) {
      value->v = *i;
    } else if (auto s = node.value_exact<std::string>()) {
      value->v = *s;
    } else if (auto b = node.value_exact<bool>()) {
      value->v = *b;
    } else {
      continue;  // dates are not tunables
    }
    out[key] = std::move(value);
  }
}

// A value outside its range is clamped with a warning naming where it was written.
template <typename T>
T ClampReported(const std::string& where, T v, T min, T max) {
  if (v >= min && v <= max) return v;
  const T clamped = v < min ? min : max;
  Log::Write(LogLevel::Warning, Str(where, " = ", v, " is outside [", min, ", ", max, "]; using ", clamped));
  return clamped;
}
}  // namespace

float Tunables::Float(const std::string& key, float defaultValue, float min, float max) const {
  auto it = values_->find(key);
  if (it == values_->end()) return defaultValue;
  double v;
  if (const auto* d = std::get_if<double>(&it->second->v)) {
    v = *d;
  } else if (const auto* i = std::get_if<int64_t>(&it->second->v)) {
    v = static_cast<double>(*i);
  } else {
    Log::Write(LogLevel::Warning, Str(source_, ":", it->second->line, ": ", key, " is not a number; using ", defaultValue));
    return defaultValue;
  }
  return static_cast<float>(ClampReported(Str(source_, ":", it->second->line, ": ", key), v, double{min}, double{max}));
}

int Tunables::Int(const std::string& key, int defaultValue, int min, int max) const {
  auto it = values_->find(key);
  if (it == values_->end()) return defaultValue;
  const auto* i = std::get_if<int64_t>(&it->second->v);
  if (!i) {
    Log::Write(LogLevel::Warning, Str(source_, ":", it->second->line, ": ", key, " is not a whole number; using ", defaultValue));
    return defaultValue;
  }
  return static_cast<int>(ClampReported(Str(source_, ":", it->second->line, ": ", key), *i, int64_t{min}, int64_t{max}));
}

std::string Tunables::String(const std::string& key, const std::string& defaultValue) const {
  auto it = values_->find(key);
  if (it == values_->end()) return defaultValue;
  if (const auto* s = std::get_if<std::string>(&it->second->v)) return *s;
  Log::Write(LogLevel::Warning, Str(source_, ":", it->second->line, ": ", key, " is not text; using the default"));
  return defaultValue;
}

bool Tunables::Has(const std::string& key) const { return values_->count(key) != 0; }

bool Tunables::Bool(const std::string& key, bool defaultValue) const {
  auto it = values_->find(key);
  if (it == values_->end()) return defaultValue;
  if (const auto* b = std::get_if<bool>(&it->second->v)) return *b;
  Log::Write(LogLevel::Warning, Str(source_, ":", it->second->line, ": ", key, " is not true/false; using the default"));
  return defaultValue;
}
