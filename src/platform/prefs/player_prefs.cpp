/*
 * Routes typed reads and writes to whichever store is installed, starting with an in-memory one.
 * Each call looks the store up afresh, so an Install takes effect from the next call on. Reads ask
 * for one exact type and fall back to the caller's default.
 */
#include "platform/prefs/player_prefs.h"
#include "platform/core/quoted.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace {
// Built on first use, so it is ready even for calls made while other globals are being
// initialised.
std::unique_ptr<PrefsStore>& Active() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
  return store;
}

// The stored value as T, or the default with a warning when the key holds another type.
template <class T>
T Read(const std::string& key, const T& defaultValue, const char* wanted) {
  const auto value = Active()->Get(key);
  if (!value) return defaultValue;
  // Types are not converted: an int 5 read with GetFloat gives the default.
  if (const T* v = std::get_if<T>(&*value)) return *v;
  Log::Write(LogLevel::Warning, Str("stored setting ", Quoted(key), " holds a ", PrefTypeName(*value), ", read as ",
                                    wanted, "; using the default"));
  return defaultValue;
}
}  // namespace

const char* PrefTypeName(const PrefValue& value) {
  // The cases follow the order of types in PrefValue; SqlitePrefsStore also writes these names to
  // its type column, whose CHECK accepts no others.
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

PrefsStore& PrefsStore::active() { return *Active(); }

void PrefsStore::Install(std::unique_ptr<PrefsStore> store) {
  // Destroys the previous store, so a reference from active(), such as the one a PrefsTransaction
  // holds, must not be used afterwards.
  Active() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

std::optional<PrefValue> MemoryPrefsStore::Get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return Read<int32_t>(key, defaultValue, "int");
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Active()->Set(key, static_cast<int32_t>(value)); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Read<float>(key, defaultValue, "float");
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Active()->Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Read<std::string>(key, defaultValue, "string");
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Active()->Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Active()->Get(key).has_value(); }
void PlayerPrefs::DeleteAll() { Active()->DeleteAll(); }
