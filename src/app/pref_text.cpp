/*
 * Converts stored values between text, their typed variant and JSON. Parsing goes by the
 * StoredType it is given, while printing and JSON go by the alternative the variant holds.
 */
#include "app/pref_text.h"

#include "platform/core/number_chars.h"
#include <cmath>

#include "app/parse_number.h"

const char* StoredTypeWord(StoredType type) {
  switch (type) {
    case StoredType::Int: return "int";
    case StoredType::Float: return "float";
    case StoredType::String: return "string";
  }
  return "int";
}

std::optional<PrefValue> ParsePrefValue(StoredType type, const std::string& text) {
  switch (type) {
    case StoredType::Int: {
      int32_t v = 0;
      if (ParseNumber(text, v)) return PrefValue(v);
      break;
    }
    case StoredType::Float: {
      float v = 0.0f;
      // An infinity or NaN that parses still falls through to nullopt, as does text that is not a
      // number.
      if (ParseNumber(text, v) && std::isfinite(v)) return PrefValue(v);
      break;
    }
    case StoredType::String: return PrefValue(text);
  }
  return std::nullopt;
}

std::string PrefText(const PrefValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  char text[64];
  const auto result = std::holds_alternative<int32_t>(value)
                          ? ToChars(text, text + sizeof text, std::get<int32_t>(value))
                          : ToChars(text, text + sizeof text, std::get<float>(value));
  // The string ends at `result.ptr`, so the buffer needs no terminating zero.
  return std::string(text, result.ptr);
}

nlohmann::json PrefJson(const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return *f;
  return std::get<std::string>(value);
}
