// Values shown in messages: quoted, escaped byte by byte where they are not printable ASCII,
// and cut at about 80 characters with their full length.
#include "platform/core/quoted.h"

#include <gtest/gtest.h>

namespace {
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(QuotedTest, EscapesWhatATerminalWouldActOnAndCutsLongValues) {
  const struct {
    std::string value;
    std::string shown;
  } cases[] = {
      {"loud", "\"loud\""},
      {"", "\"\""},
      {"\x1b[31mred\x1b[0m", "\"\\x1b[31mred\\x1b[0m\""},
      {"two\nlines\r\tand a tab", "\"two\\nlines\\r\\tand a tab\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"caf\xc3\xa9 \x7f\x9b", "\"caf\\xc3\\xa9 \\x7f\\x9b\""},
      {std::string("nul\0byte", 8), "\"nul\\x00byte\""},
      {std::string(80, 'a'), "\"" + std::string(80, 'a') + "\""},
      {std::string(81, 'a'), "\"" + std::string(80, 'a') + "...\" (81 bytes)"},
      // An escape is never cut in two.
      {std::string(78, 'a') + "\x1b" + "b", "\"" + std::string(78, 'a') + "...\" (80 bytes)"},
      {std::string(1 << 20, '\x1b'), "\"" + Repeated("\\x1b", 20) + "...\" (1048576 bytes)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Quoted(c.value), c.shown);
  }
}
}  // namespace
