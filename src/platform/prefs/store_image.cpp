/*
 * Turns the map of settings into one JSON text and back, checking everything on the way in.
 * Encoding tags each value with its type name, and decoding uses that tag to choose the check and
 * the C++ type. Decoding goes from the outside in: JSON syntax, format number, values object, then
 * each pair. The outcome is reported as a kind with a detail text, and settings are handed over
 * only when all of them decode.
 */
#include "platform/prefs/store_image.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/quoted.h"

namespace {
using json = nlohmann::json;

// JSON has no literal for NaN or the infinities, so these become strings; any other float widens
// to double exactly and narrows back to the same float.
json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);
}

std::optional<float> DecodeFloat(const json& v) {
  if (v.is_number()) {
    const double d = v.get<double>();
    // Checked before narrowing, as a double beyond float's range has no defined conversion: 1e39
    // is refused, not turned into infinity.
    if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    return std::nullopt;
  }
  // Comparing a json value of another type with a string is just false, so null or a bool falls
  // through to nullopt.
  if (v == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (v == "inf") return std::numeric_limits<float>::infinity();
  if (v == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

// One stored [type, value] pair.
std::optional<PrefValue> DecodeValue(const json& entry) {
  if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) return std::nullopt;
  const std::string type = entry[0].get<std::string>();
  const json& v = entry[1];
  if (type == "int" && v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
      return PrefValue(static_cast<int32_t>(i));
    }
  } else if (type == "float") {
    if (const auto f = DecodeFloat(v)) return PrefValue(*f);
  } else if (type == "string" && v.is_string()) {
    return PrefValue(v.get<std::string>());
  }
  return std::nullopt;
}

StoreImageRead Damaged(std::string detail) { return {StoreImageRead::Kind::Damaged, {}, std::move(detail)}; }
}  // namespace

std::string EncodeStoreImage(const std::map<std::string, PrefValue>& values) {
  json stored = json::object();
  for (const auto& [key, value] : values) {
    json v;
    if (const auto* i = std::get_if<int32_t>(&value)) {
      v = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      v = EncodeFloat(*f);
    } else {
      v = std::get<std::string>(value);
    }
    // DecodeValue relies on this order, type name first, and on there being exactly two elements.
    stored[key] = json::array({PrefTypeName(value), std::move(v)});
  }
  // A byte that is not UTF-8 is stored as U+FFFD (the browser's text input gives UTF-8 only).
  return json{{"format", kStoreImageFormat}, {"values", std::move(stored)}}.dump(-1, ' ', false,
                                                                                  json::error_handler_t::replace);
}

StoreImageRead DecodeStoreImage(const std::optional<std::string>& text) {
  // No text gives the default kind, Absent; an empty string is still text, fails to parse and
  // counts as Damaged.
  if (!text) return {};
  // The false turns parse exceptions off; bad input yields a discarded value instead, tested next.
  const json image = json::parse(*text, nullptr, false);
  if (image.is_discarded()) return Damaged(Str("not a store image (", text->size(), " bytes that do not read as JSON)"));
  if (!image.is_object() || !image.contains("format") || !image["format"].is_number_integer()) {
    return Damaged("no store format number");
  }
  const auto format = image["format"].get<int64_t>();
  // Decided before the values are looked at, so a format 2 image with another layout is Newer,
  // while format 0 is Damaged.
  if (format > kStoreImageFormat) {
    return {StoreImageRead::Kind::Newer, {}, Str("store format ", format, ", this build reads up to ", kStoreImageFormat)};
  }
  if (format != kStoreImageFormat) return Damaged(Str("unknown store format ", format));
  if (!image.contains("values") || !image["values"].is_object()) return Damaged("no stored values");
  StoreImageRead read{StoreImageRead::Kind::Sound, {}, ""};
  for (const auto& [key, entry] : image["values"].items()) {
    auto value = DecodeValue(entry);
    if (!value) {
      // One bad entry refuses the whole image, and the settings already read are dropped with it.
      return Damaged(Str("stored setting ", Quoted(key), " holds ",
                         Quoted(entry.dump(-1, ' ', false, json::error_handler_t::replace))));
    }
    read.values.emplace(key, std::move(*value));
  }
  return read;
}
