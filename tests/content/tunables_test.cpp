// The tunables files: the game's own load as they stand, and a key or table the game does not
// read stops the start with the file and line, as a level file's does.
#include "content/tunables.h"

#include <gtest/gtest.h>

#include <string>

#include "content/assets.h"

namespace {

TEST(TunablesTest, TheGamesFilesHoldOnlyKeysTheGameReads) {
  for (const char* name : {"player", "bots", "floor", "match"}) {
    EXPECT_NO_THROW(Tunables::Load(name)) << name;
  }
}

TEST(TunablesTest, UnknownKeysAndTablesAreReportedWithTheirLine) {
  const struct {
    const char* text;
    const char* file;
    const char* message;  // empty: loads
  } cases[] = {
      {"speed = 4.0\nspeeed = 5.0\n", "player", "t.toml:2: unknown key 'speeed'"},
      {"[body]\nmass = 1.0\nmas = 2.0\n", "player", "t.toml:3: unknown key 'body.mas'"},
      {"coinCount = 3\n[coins]\ncount = 4\n", "floor", "t.toml:2: unknown table [coins]"},
      {"[ligth]\npitch = 40.0\n", "match", "t.toml:1: unknown table [ligth]"},
      {"[autopilot]\ndirections = 8\n", "match", ""},
      {"anything = 1\n", "", ""},  // no file named: any keys
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.message[0] == '\0') {
      EXPECT_NO_THROW(Tunables::FromText(c.text, "t.toml", c.file));
      continue;
    }
    try {
      Tunables::FromText(c.text, "t.toml", c.file);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
