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
  // Both return false (after logging why, and counting it in failures()) when the change could
  // not be stored.
  virtual bool Set(const std::string& key, const PrefValue& value) = 0;
  virtual bool DeleteAll() = 0;
  virtual std::map<std::string, PrefValue> All() const = 0;

  // A group of writes (use PrefsTransaction rather than these): between Begin and Commit, writes
  // are held back; Commit stores them all at once, Rollback drops them all. Begin and Commit
  // return false (counted in failures()) when the store cannot do it; after a failed Commit
  // nothing of the group is stored.
  virtual bool Begin() = 0;
  virtual bool Commit() = 0;
  virtual void Rollback() = 0;

  // Writes and commits that failed on this store, and the cause of the last one in a player's
  // words ("no space left on the device").
  struct Failures {
    int count = 0;
    std::string cause;
  };
  const Failures& failures() const { return failures_; }
  // A moment no player feels (a scene being built): the store may tidy up its files. Writes
  // never wait for this; every one is committed when Set returns.
  virtual void Checkpoint() {}

  // The store PlayerPrefs uses; a fresh memory store when none was installed.
  static PrefsStore& active();
  // Installs `store` (nullptr: back to a fresh memory store).
  static void Install(std::unique_ptr<PrefsStore> store);

 protected:
  void CountFailure(std::string cause) {
    ++failures_.count;
    failures_.cause = std::move(cause);
  }

 private:
  Failures failures_;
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
  bool Begin() override {
    saved_ = values_;
    return true;
  }
  bool Commit() override {
    saved_.reset();
    return true;
  }
  void Rollback() override {
    if (saved_) values_ = std::move(*saved_);
    saved_.reset();
  }

 private:
  std::map<std::string, PrefValue> values_;
  std::optional<std::map<std::string, PrefValue>> saved_;  // the values at Begin
};
