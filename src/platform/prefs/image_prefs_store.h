#pragma once
// The stored settings held in memory and handed whole, as one image (store_image.h), to a
// keeper after every committed change: each write outside a group, and each group at its
// Commit. The keeper (the page's IndexedDB) stores whole records, so a group reaches it as one.
#include <functional>
#include <map>
#include <string>

#include "platform/prefs/prefs_store.h"

class ImagePrefsStore final : public PrefsStore {
 public:
  using Keeper = std::function<void(const std::string& image)>;
  ImagePrefsStore(const std::map<std::string, PrefValue>& values, Keeper keeper);

  std::optional<PrefValue> Get(const std::string& key) const override { return memory_.Get(key); }
  bool Set(const std::string& key, const PrefValue& value) override;
  bool DeleteAll() override;
  std::map<std::string, PrefValue> All() const override { return memory_.All(); }
  bool Begin() override;
  bool Commit() override;
  void Rollback() override;

 private:
  void Keep();

  MemoryPrefsStore memory_;
  Keeper keeper_;
  bool grouped_ = false;
};
