/*
 * Carries saves and desktop settings between C++ and the browser. OpenPageSaves turns the record
 * that Module.saves already holds into the installed store; from then on that store's images go
 * back through KeepRecord, while PageSavePending reports writes still under way. Settings take a
 * separate path, as one text in localStorage. JavaScript hands text over in malloc'd buffers,
 * which Taken copies and frees.
 */
#include "app/web/page_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/aside_stamp.h"
#include "platform/prefs/image_prefs_store.h"
#include "platform/prefs/store_image.h"

namespace {
constexpr const char* kSettingsKey = "crumble.settings";

// Texts from JavaScript come as malloc'd UTF-8 (null: none).
std::optional<std::string> Taken(char* text) {
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

EM_JS(char*, SavedRecord, (), {
  const text = Module.saves.text;
  return text === null ? 0 : allocateUTF8(text);
});
EM_JS(char*, SavesRefused, (), {
  const why = Module.saves.refused;
  return why === null ? 0 : allocateUTF8(why);
});
// UTF8ToString makes a JavaScript string of its own, so the caller's buffer need only last for
// this call.
EM_JS(void, KeepRecord, (const char* image), { Module.saves.write(UTF8ToString(image)); });
EM_JS(void, KeepAside, (const char* name), { Module.saves.keepAside(UTF8ToString(name)); });
EM_JS(int, WritesPending, (), { return Module.saves.pending; });
EM_JS(void, Notice, (const char* text), { Module.notice(UTF8ToString(text)); });
EM_JS(char*, LocalText, (const char* key), {
  try {
    // Merely touching localStorage can throw when the browser blocks site data; the catch turns
    // that into null, which LoadPageSettings answers with default settings.
    const text = localStorage.getItem(UTF8ToString(key));
    return text === null ? 0 : allocateUTF8(text);
  } catch (e) {
    return 0;
  }
});
EM_JS(int, SetLocalText, (const char* key, const char* text), {
  try {
    // setItem throws when the quota is used up; the 0 returned then makes SavePageSettings log a
    // warning.
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Milliseconds too: a record kept aside is never replaced, and two in a second must not meet.
std::string AsideName() {
  // A clock reading of 12345.6 ms gives the suffix 345.
  return Str("prefs.corrupt-", AsideStamp(), "-", static_cast<long long>(emscripten_get_now()) % 1000);
}
}  // namespace

std::optional<std::string> OpenPageSaves() {
  if (const auto refused = Taken(SavesRefused())) {
    PrefsStore::Install(nullptr);
    Notice(Str("Playing without saves: ", *refused, ".").c_str());
    return std::nullopt;
  }
  StoreImageRead read = DecodeStoreImage(Taken(SavedRecord()));
  switch (read.kind) {
    case StoreImageRead::Kind::Newer:
      // Returning before Install means no store is set up here that could write over the newer
      // record.
      return "the saves in this browser were written by a newer version of crumble (" + read.detail +
             "); they are left untouched. Reload the page to get the newer version.";
    case StoreImageRead::Kind::Damaged: {
      const std::string aside = AsideName();
      // The record is set aside before the store that can write new images is installed.
      KeepAside(aside.c_str());
      Log::Write(LogLevel::Error, Str("the saves in this browser are unusable (", read.detail, "); kept as ", aside,
                                      ", starting with fresh saves"));
      Notice(Str("Your saves in this browser were damaged: kept aside as ", aside, "; starting afresh.").c_str());
      break;
    }
    case StoreImageRead::Kind::Absent:
    case StoreImageRead::Kind::Sound:
      break;
  }
  PrefsStore::Install(std::make_unique<ImagePrefsStore>(
      read.values, [](const std::string& image) { KeepRecord(image.c_str()); }));
  return std::nullopt;
}

bool PageSavePending() { return WritesPending() > 0; }

DesktopSettings LoadPageSettings() {
  const auto text = Taken(LocalText(kSettingsKey));
  return text ? DesktopSettingsFile::Parse(*text, Str("localStorage ", kSettingsKey)) : DesktopSettings{};
}

void SavePageSettings(const DesktopSettings& settings) {
  if (!SetLocalText(kSettingsKey, DesktopSettingsFile::Format(settings).c_str())) {
    Log::Write(LogLevel::Warning, "the page's local storage refused the desktop settings; the change holds until the page closes");
  }
}
