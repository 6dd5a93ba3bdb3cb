#pragma once
// A store in memory that fails its N-th write as a full disk would, to test what a failed save
// leaves behind. Writes are counted from 1 after Arm, over Set, DeleteAll, Begin and Commit; a
// failure inside a group refuses the rest of the group, as the SQLite store does.
#include "platform/prefs/prefs_store.h"

class FailingPrefsStore final : public PrefsStore {
 public:
  // The `n`-th write from now fails (0: none does, to count the writes of an act).
  void Arm(int n) {
    failAt_ = n;
    writes_ = 0;
  }
  // Writes since Arm.
  int writes() const { return writes_; }

  std::optional<PrefValue> Get(const std::string& key) const override { return inner_.Get(key); }
  std::map<std::string, PrefValue> All() const override { return inner_.All(); }
  bool Set(const std::string& key, const PrefValue& value) override { return Write() && inner_.Set(key, value); }
  bool DeleteAll() override { return Write() && inner_.DeleteAll(); }
  bool Begin() override {
    inGroup_ = inner_.Begin();
    return Write();
  }
  bool Commit() override {
    if (!Write()) {
      Rollback();
      return false;
    }
    inGroup_ = false;
    return inner_.Commit();
  }
  void Rollback() override {
    inGroup_ = broken_ = false;
    inner_.Rollback();
  }

 private:
  bool Write() {
    if (broken_) return false;
    if (++writes_ != failAt_) return true;
    broken_ = inGroup_;
    CountFailure("no space left on the device");
    return false;
  }

  MemoryPrefsStore inner_;
  int failAt_ = 0;
  int writes_ = 0;
  bool inGroup_ = false;
  bool broken_ = false;
};
