/*
 * Builds the quoted text one byte at a time and stops before the escape that would pass the limit,
 * so an escape is never cut in half.
 */
#include "platform/core/quoted.h"

#include <cstdio>

namespace {
constexpr size_t kShownChars = 80;

std::string Escaped(unsigned char c) {
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: break;
  }
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", c);
  return hex;
}
}  // namespace

std::string Quoted(std::string_view text) {
  std::string shown = "\"";
  size_t used = 0;
  for (; used < text.size(); ++used) {
    const std::string escaped = Escaped(static_cast<unsigned char>(text[used]));
    // The opening quote is not counted: with 78 characters shown, a four-character \x1b would make
    // 82, so the loop ends there.
    if (shown.size() - 1 + escaped.size() > kShownChars) break;
    shown += escaped;
  }
  if (used == text.size()) return shown + "\"";
  return shown + "...\" (" + std::to_string(text.size()) + " bytes)";
}
