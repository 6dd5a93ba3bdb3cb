/*
 * Reads the place label's number each frame and writes it as an English ordinal, or nothing when
 * the text is not wholly a number.
 */
#include "match/place_in_words.h"

#include <charconv>
#include <string>

std::string PlaceInWords::Words(int place) {
  if (place < 1) return "";
  if (place == 1) return "You won!";
  const int tens = place % 100, ones = place % 10;
  const char* suffix = "th";
  // 11 to 13 take "th" whatever their last digit: 112 gives "112th", 122 gives "122nd".
  if (tens < 11 || tens > 13) suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  return std::to_string(place) + suffix + " place";
}

void PlaceInWords::Update() {
  Text* own = GetComponent<Text>();
  const Text* source = place.get();
  if (!own || !source) return;
  int n = 0;
  const std::string& text = source->text;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  own->text = error == std::errc() && end == text.data() + text.size() ? Words(n) : "";
}
