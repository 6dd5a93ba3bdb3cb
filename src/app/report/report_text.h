#pragma once
// Small text helpers shared by the report's summary, economy table and page.
#include <string>

// `value` with `decimals` digits after the point.
std::string Fixed(double value, int decimals);
// "1 match", "400 matches".
std::string MatchCount(long long n);
// Text made safe inside HTML elements and attribute values.
std::string HtmlEscape(const std::string& text);
