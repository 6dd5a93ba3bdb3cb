#include "platform/prefs/prefs_transaction.h"

namespace {
int openTransactions = 0;  // the game runs on one thread
}  // namespace

PrefsTransaction::PrefsTransaction()
    : store_(PrefsStore::active()), failuresAtStart_(store_.failures().count), outermost_(openTransactions == 0) {
  ++openTransactions;
  if (outermost_) store_.Begin();  // a failed start is counted, so Commit reports it
}

PrefsTransaction::~PrefsTransaction() {
  if (!open_) return;
  --openTransactions;
  if (outermost_) store_.Rollback();
}

bool PrefsTransaction::Commit() {
  if (!open_) return false;
  open_ = false;
  --openTransactions;
  if (!outermost_) return store_.failures().count == failuresAtStart_;
  if (store_.failures().count == failuresAtStart_ && store_.Commit()) return true;
  store_.Rollback();
  return false;
}
