#pragma once
// The store behind PlayerPrefs. Until a file store is opened (SqlitePrefsStore), values live in
// memory (tests, and tools that must not touch the player's data).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

using PrefValue = std::variant<int32_t, float, std::string>;

// "int", "float" or "string".
const char* PrefTypeName(const PrefValue& value);

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual std::optional<PrefValue> Get(const std::string& key) const = 0;
  // Both return false (after logging why) when the change could not be stored.
  virtual bool Set(const std::string& key, const PrefValue& value) = 0;
  virtual bool DeleteAll() = 0;
  virtual std::map<std::string, PrefValue> All() const = 0;
  // A moment no player feels (a scene being built): the store may tidy up its files. Writes
  // never wait for this; every one is committed when Set returns.
  virtual void Checkpoint() {}

  // The store PlayerPrefs uses; a fresh memory store when none was installed.
  static PrefsStore& active();
  // Installs `store` (nullptr: back to a fresh memory store).
  static void Install(std::unique_ptr<PrefsStore> store);
};

class MemoryPrefsStore final : public PrefsStore {
 public:
  std::optional<PrefValue> Get(const std::string& key) const override;
  bool Set(const std::string& key, const PrefValue& value) override {
    values_[key] = value;
    return true;
  }
  bool DeleteAll() override {
    values_.clear();
    return true;
  }
  std::map<std::string, PrefValue> All() const override { return values_; }

 private:
  std::map<std::string, PrefValue> values_;
};
