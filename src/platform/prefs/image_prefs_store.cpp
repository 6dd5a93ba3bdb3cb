/*
 * Applies each change to an in-memory store, then encodes everything it holds and passes the image
 * to the keeper, at once or, inside a group, at Commit.
 */
#include "platform/prefs/image_prefs_store.h"

#include "platform/prefs/store_image.h"

ImagePrefsStore::ImagePrefsStore(const std::map<std::string, PrefValue>& values, Keeper keeper)
    : keeper_(std::move(keeper)) {
  // Goes to memory_ directly, so loading the starting values does not call the keeper.
  for (const auto& [key, value] : values) memory_.Set(key, value);
}

bool ImagePrefsStore::Set(const std::string& key, const PrefValue& value) {
  memory_.Set(key, value);
  if (!grouped_) Keep();
  return true;
}

bool ImagePrefsStore::DeleteAll() {
  memory_.DeleteAll();
  if (!grouped_) Keep();
  return true;
}

bool ImagePrefsStore::Begin() {
  grouped_ = true;
  return memory_.Begin();
}

bool ImagePrefsStore::Commit() {
  grouped_ = false;
  memory_.Commit();
  Keep();
  return true;
}

void ImagePrefsStore::Rollback() {
  grouped_ = false;
  memory_.Rollback();
}

void ImagePrefsStore::Keep() { keeper_(EncodeStoreImage(memory_.All())); }
