/*
 * Formats numbers, match counts and HTML text for the report, each function building a new string
 * from its arguments alone.
 */
#include "app/report/report_text.h"

#include <cstdio>

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string MatchCount(long long n) { return std::to_string(n) + (n == 1 ? " match" : " matches"); }

std::string HtmlEscape(const std::string& text) {
  std::string out;
  // One pass over the input, so the & of an entity just added is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}
