#pragma once
// What the player sees as one act (a purchase: coins, ownership, selection) stored as one: the
// writes made through PlayerPrefs while a transaction is open commit together or not at all.
//
//   PrefsTransaction purchase;
//   Stored::Coin.Set(coins - price);
//   PlayerPrefs::SetInt(SkinBoughtKey(animal, skin), 1);
//   if (!purchase.Commit()) return;  // nothing of it is stored: change nothing on screen
//   ...show the purchase...
//
// Reads inside the transaction see its own writes. A transaction left without Commit (an early
// return) drops its writes. One opened while another is open joins it: only the outermost one
// commits, and an inner Commit only says whether every write so far was taken.
#include "platform/prefs/prefs_store.h"

class PrefsTransaction {
 public:
  PrefsTransaction();
  ~PrefsTransaction();
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

  // True when every write since the start is stored (for a joined one: taken so far). False when
  // any write, the start or the commit failed: then nothing since the start is stored, the store
  // counted the failure, and its cause is in PrefsStore::failures().
  [[nodiscard]] bool Commit();

 private:
  PrefsStore& store_;
  int failuresAtStart_;
  bool outermost_;
  bool open_ = true;
};
