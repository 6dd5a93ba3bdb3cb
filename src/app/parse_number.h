#pragma once
// Command-line values: a number must be the whole text, nothing before or after it.
#include "platform/core/number_chars.h"
#include <string>

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = FromChars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// "WxH" with both sides from `minSide` to `maxSide`.
inline bool ParseSize(const std::string& text, int minSide, int maxSide, int& width, int& height) {
  const size_t x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
         width >= minSide && height >= minSide && width <= maxSide && height <= maxSide;
}
