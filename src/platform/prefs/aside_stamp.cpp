/*
 * Formats the current UTC time to whole seconds, so calls within one second give equal text.
 */
#include "platform/prefs/aside_stamp.h"

#include <ctime>

std::string AsideStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return text;
}
