#pragma once
// Stored values as the command line writes them: parsed by the key's type, printed back the
// same way (`crumble prefs`, `crumble simulate --pref`).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "match/stored_keys.h"

// "int", "float" or "string".
const char* StoredTypeWord(StoredType type);

// `text` read as a value of `type`; nullopt when it is not one (a float must be finite).
std::optional<PrefValue> ParsePrefValue(StoredType type, const std::string& text);

// The value as `prefs get` prints it.
std::string PrefText(const PrefValue& value);

// The value as a JSON number or string.
nlohmann::json PrefJson(const PrefValue& value);
