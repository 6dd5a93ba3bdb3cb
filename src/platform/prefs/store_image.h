#pragma once
// The stored settings as one text, for a keeper that stores whole records rather than files
// (the browser's IndexedDB): {"format": 1, "values": {"Coin": ["int", 120], ...}}. Floats are
// numbers, or "nan", "inf" and "-inf".
#include <map>
#include <optional>
#include <string>

#include "platform/prefs/prefs_store.h"

// The format this build writes; an image of a higher one is never read nor replaced.
inline constexpr int kStoreImageFormat = 1;

std::string EncodeStoreImage(const std::map<std::string, PrefValue>& values);

struct StoreImageRead {
  enum class Kind {
    Absent,   // nothing stored yet
    Sound,    // `values` holds it
    Damaged,  // not an image of ours, or one cut short or altered
    Newer,    // written by a newer version
  };
  Kind kind = Kind::Absent;
  std::map<std::string, PrefValue> values;
  std::string detail;  // what is wrong, for messages
};

// `text` as stored (nullopt: nothing stored).
StoreImageRead DecodeStoreImage(const std::optional<std::string>& text);
