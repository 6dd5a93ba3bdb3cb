/*
 * Turns TOML text into a map of checked values keyed by dotted path, and answers typed lookups
 * from that map. Load fetches the text, FromText parses it, and Read walks the tables and passes
 * the leaves through Checked, so types and bounds are settled before a Tunables exists. Override
 * sends a single value through the same Checked and keeps it in a process-wide map. Load lays that
 * map over the file's values, so an override must be set before the Load that should see it.
 */
#include "content/tunables.h"
#include "platform/core/quoted.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <sstream>
#include <utility>
#include <variant>

#include "content/assets.h"
#include "content/toml.h"
#include "platform/core/log.h"
#include "platform/core/regular_file.h"

struct Tunables::Value {
  // The alternative stored must be the one the matching Get asks for: with another one the lookup
  // finds nothing and the default is returned without an error.
  std::variant<double, int64_t, bool, std::vector<int64_t>> v;
};

namespace {

using Values = std::map<std::string, Tunables::Value>;

int LineOf(const toml::node& node) { return std::max<int>(1, static_cast<int>(node.source().begin.line)); }

// A number the declaration allows, or a ContentError "<where> = v is outside [min, max]".
template <typename T>
T InBounds(const std::string& where, T v, const TunableDecl& d) {
  // TOML allows nan as a float. It fails both comparisons, so it is rejected along with values out
  // of range.
  if (double(v) >= d.min && double(v) <= d.max) return v;
  if (d.type == TunableType::Float) throw ContentError(Str(where, " = ", v, " is outside [", d.min, ", ", d.max, "]"));
  throw ContentError(Str(where, " = ", v, " is outside [", int64_t(d.min), ", ", int64_t(d.max), "]"));
}

// "file:line: " for a node of a file; empty for a value given on its own.
std::string At(const std::string& sourceName, const toml::node& node) {
  return sourceName.empty() ? std::string() : Str(sourceName, ":", LineOf(node), ": ");
}

// `node` checked against its declaration, or a ContentError naming where and the key.
Tunables::Value Checked(const toml::node& node, const TunableDecl& d, const std::string& sourceName) {
  const std::string where = At(sourceName, node) + std::string(d.key);
  switch (d.type) {
    case TunableType::Float:
      if (auto f = node.value_exact<double>()) return {InBounds(where, *f, d)};
      // `speed = 4` is an integer in TOML and fails the exact double test above. Converting it
      // here stores a double, the alternative the float Get looks for.
      if (auto i = node.value_exact<int64_t>()) return {InBounds(where, double(*i), d)};
      throw ContentError(where + " must be a number");
    case TunableType::Int:
      // The exact test does not convert, so 3.0 is refused for an Int key instead of being cut to
      // 3.
      if (auto i = node.value_exact<int64_t>()) return {InBounds(where, *i, d)};
      throw ContentError(where + " must be a whole number");
    case TunableType::Bool:
      if (auto b = node.value_exact<bool>()) return {*b};
      throw ContentError(where + " must be true or false");
    case TunableType::IntList: {
      const auto* list = node.as_array();
      if (!list) throw ContentError(where + " must be a list of whole numbers");
      std::vector<int64_t> entries;
      // The declared bounds apply to each entry, not to the length, so an empty list passes. An
      // entry is reported with its own line and index, as in `key[1]`, because an array may span
      // several lines.
      for (size_t i = 0; i < list->size(); ++i) {
        const toml::node& entry = *list->get(i);
        const std::string name = Str(At(sourceName, entry), d.key, "[", i, "]");
        const auto v = entry.value_exact<int64_t>();
        if (!v) throw ContentError(name + " must be a whole number");
        entries.push_back(InBounds(name, *v, d));
      }
      return {std::move(entries)};
    }
  }
  throw ContentError(where + " has no type");
}

bool DeclaresTable(std::string_view file, const std::string& table) {
  // The dot keeps table "jump" from matching a key such as "jumpHeight"; only keys like
  // "jump.force" count.
  const std::string prefix = table + ".";
  return std::any_of(TunableDecls().begin(), TunableDecls().end(), [&](const TunableDecl& d) {
    return d.file == file && d.key.substr(0, prefix.size()) == prefix;
  });
}

// Every key of `table`, checked against `file`'s declarations, into `out`.
void Read(const toml::table& table, const std::string& prefix, std::string_view file, const std::string& sourceName,
          Values& out) {
  for (const auto& [k, node] : table) {
    // A `force` entry inside `[jump]` becomes "jump.force", the form in which declarations and
    // lookups spell it.
    const std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    const int line = LineOf(node);
    if (const auto* sub = node.as_table()) {
      // Checked before descending, so an unknown table is an error even when it is empty, and so
      // is a table given where a plain value is declared.
      if (!DeclaresTable(file, key)) throw ContentError(Str(sourceName, ":", line, ": unknown table ", Quoted(key)));
      Read(*sub, key, file, sourceName, out);
      continue;
    }
    const TunableDecl* decl = FindTunable(file, key);
    if (!decl) throw ContentError(Str(sourceName, ":", line, ": unknown key ", Quoted(key)));
    out[key] = Checked(node, *decl, sourceName);
  }
}

// This run's overrides by file, then key.
std::map<std::string, Values, std::less<>>& Overrides() {
  static std::map<std::string, Values, std::less<>> overrides;
  return overrides;
}

template <typename T>
const T* Find(const std::map<std::string, Tunables::Value>& values, std::string_view key) {
  const auto it = values.find(std::string(key));
  // Null means either that the key is absent or that it holds another type. The pointer refers
  // into the map and lasts no longer than the entry.
  return it == values.end() ? nullptr : std::get_if<T>(&it->second.v);
}

}  // namespace

Tunables Tunables::Load(const std::string& file) {
  const std::string path = AssetPath("tunables/" + file + ".toml");
  // A missing file gives the declared defaults; anything else that cannot be read stops the start.
  std::error_code ec;
  std::string text, error;
  // symlink_status does not follow links, so a dangling link still goes to ReadRegularFile instead
  // of passing for a missing file.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    const std::optional<std::string> read = ReadRegularFile(path, error);
    if (!read) throw ContentError(error);
    text = *read;
  }
  // For a missing file the text is empty, which parses to an empty table and leaves no values set.
  Tunables t = FromText(text, path, file);
  if (const auto overrides = Overrides().find(file); overrides != Overrides().end()) {
    // The loaded map is const behind its pointer, so the overrides go into a copy that then
    // replaces it. They were checked when set and are not checked again.
    auto values = std::make_shared<Values>(*t.values_);
    for (const auto& [key, value] : overrides->second) (*values)[key] = value;
    t.values_ = std::move(values);
  }
  return t;
}

Tunables Tunables::FromText(const std::string& text, const std::string& sourceName, const std::string& file) {
  auto values = std::make_shared<Values>();
  try {
    // Only parse errors are reworded below; a ContentError from Read already carries its place and
    // passes through.
    Read(toml::parse(text, sourceName), "", file, sourceName, *values);
  } catch (const toml::parse_error& e) {
    throw ContentError(Str(sourceName, ":", e.source().begin.line, ": ", e.description()));
  }
  Tunables t;
  t.file_ = file;
  t.values_ = std::move(values);
  return t;
}

void Tunables::CheckDeclared([[maybe_unused]] std::string_view file, [[maybe_unused]] std::string_view key) const {
  // With NDEBUG the assert vanishes, hence the maybe_unused parameters. The lookup that follows
  // uses the key alone and does not compare files.
  assert(file == file_ && FindTunable(file, key) && "read a key of this file that is in TunableDecls()");
}

float Tunables::Get(const FloatTunable& key) const {
  CheckDeclared(key.file, key.key);
  const double* v = Find<double>(*values_, key.key);
  return v ? static_cast<float>(*v) : key.defaultValue;
}

int Tunables::Get(const IntTunable& key) const {
  CheckDeclared(key.file, key.key);
  const int64_t* v = Find<int64_t>(*values_, key.key);
  return v ? static_cast<int>(*v) : key.defaultValue;
}

bool Tunables::Get(const BoolTunable& key) const {
  CheckDeclared(key.file, key.key);
  const bool* v = Find<bool>(*values_, key.key);
  return v ? *v : key.defaultValue;
}

std::vector<int> Tunables::Get(const IntListTunable& key) const {
  CheckDeclared(key.file, key.key);
  const auto* v = Find<std::vector<int64_t>>(*values_, key.key);
  // Unlike the other types, a list has no declared default here: an absent key gives an empty
  // list, the same as `[]` in the file.
  return v ? std::vector<int>(v->begin(), v->end()) : std::vector<int>{};
}

bool Tunables::Override(std::string_view file, std::string_view key, const std::string& value, std::string& error) {
  const std::string name = Str(file, ".", key);
  const TunableDecl* decl = FindTunable(file, key);
  if (!decl) {
    error = name + " is not a tunable";
    return false;
  }
  try {
    // Wrapping the value as an assignment lets the file parser read it, so both accept the same
    // spellings.
    const toml::table parsed = toml::parse("value = " + value);
    const toml::node* node = parsed.get("value");
    // A value with a line break could bring in further keys: "1", a new line and "x = 2" would
    // parse as two entries, and is refused.
    if (!node || parsed.size() != 1) throw ContentError(std::string(key) + ": expected one value");
    // The empty source name leaves file and line out of the message, which then starts with the
    // key; the handler below puts the file in front. Storing comes after the check, so a refused
    // value leaves an earlier override in place.
    Value checked = Checked(*node, *decl, "");
    Overrides()[std::string(file)][std::string(key)] = std::move(checked);
  } catch (const toml::parse_error&) {
    error = name + ": '" + value + "' is not a value";
    return false;
  } catch (const ContentError& e) {
    error = Str(file, ".", e.what());
    return false;
  }
  return true;
}

// Tunables already loaded keep their overridden values, since Load gave them a map of their own.
void Tunables::ClearOverrides() { Overrides().clear(); }
