// The tunables files: the game's own load as they stand and set every declared key, and a key,
// table or value the declarations do not allow stops the start with the file, line and key, as
// a level file's does.
#include "content/tunables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/assets.h"
#include "content/toml.h"

namespace {

// Several declarations share one file, and the set folds their names into one entry each. It also
// sorts them, so the comparison with the expected names does not depend on the order of
// declaration.
std::set<std::string> DeclaredFiles() {
  std::set<std::string> files;
  for (const TunableDecl& d : TunableDecls()) files.emplace(d.file);
  return files;
}

TEST(TunablesTest, TheGamesFilesLoadAndSetEveryDeclaredKey) {
  EXPECT_EQ(DeclaredFiles(), (std::set<std::string>{"player", "bots", "floor", "match", "menu"}));
  for (const std::string& file : DeclaredFiles()) {
    SCOPED_TRACE(file);
    // Fatal on purpose: a file that does not load ends the test here, before the same text is
    // parsed again below. Load alone would not show a missing key, since an absent key quietly
    // takes its default.
    ASSERT_NO_THROW(Tunables::Load(file));
    // A designer finds every knob in the file: no declared key is missing from it.
    const toml::table table = toml::parse(ReadAssetText("tunables/" + file + ".toml"));
    // The declared key is a dotted path, so "body.mass" is looked up as mass inside the table
    // [body]. Each miss is reported by key and the loop goes on, so one run names every absent key
    // of the file.
    for (const TunableDecl& d : TunableDecls()) {
      if (d.file == file) EXPECT_TRUE(table.at_path(d.key)) << d.key;
    }
  }
}

TEST(TunablesTest, BadKeysTypesAndValuesAreReportedWithTheirLineAndKey) {
  const struct {
    const char* text;
    // Chooses the declarations the text is checked against; "t.toml" is only the name shown in
    // messages. That is why speed loads for "bots" but is an unknown key for "nosuchfile", which
    // declares nothing.
    const char* file;
    const char* message;  // empty: loads
  } cases[] = {
      {"speed = 4.0\nspeeed = 5.0\n", "player", "t.toml:2: unknown key \"speeed\""},
      {"[body]\nmass = 1.0\nmas = 2.0\n", "player", "t.toml:3: unknown key \"body.mas\""},
      {"coinCount = 3\n[coins]\ncount = 4\n", "floor", "t.toml:2: unknown table \"coins\""},
      {"[ligth]\npitch = 40.0\n", "match", "t.toml:1: unknown table \"ligth\""},
      {"[autopilot]\ndirections = 8\n", "match", ""},
      {"speed = 4\n", "bots", ""},  // a whole number is a number
      {"speed = \"fast\"\n", "bots", "t.toml:1: speed must be a number"},
      {"coinCount = 4.5\n", "floor", "t.toml:1: coinCount must be a whole number"},
      {"[music]\nloop = 1\n", "match", "t.toml:2: music.loop must be true or false"},
      {"\n[body]\nmass = 0.0\n", "player", "t.toml:3: body.mass = 0 is outside [0.01, 100]"},
      {"coinCount = -1\n", "floor", "t.toml:1: coinCount = -1 is outside [0, 10000]"},
      {"coinCount = 10000\n", "floor", ""},
      {"[faces]\nprices = [0,\n  -5]\n", "menu", "t.toml:3: faces.prices[1] = -5 is outside [0, 1000000000]"},
      {"[faces]\nprices = [0, 2.5]\n", "menu", "t.toml:2: faces.prices[1] must be a whole number"},
      {"[skins]\nbunny_prices = 3\n", "menu", "t.toml:2: skins.bunny_prices must be a list of whole numbers"},
      {"speed = 4.0\n", "nosuchfile", "t.toml:1: unknown key \"speed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.message[0] == '\0') {
      EXPECT_NO_THROW(Tunables::FromText(c.text, "t.toml", c.file));
      continue;
    }
    try {
      Tunables::FromText(c.text, "t.toml", c.file);
      // Reached only when a bad text loads. It does not throw, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      // The whole message is compared, so its wording, line and limits are all fixed here. In the
      // split price list the -5 stands on the third line as the second element, hence "t.toml:3"
      // and "prices[1]".
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(TunablesTest, ValuesReadBackAndAbsentKeysGiveTheirDefaults) {
  const Tunables t = Tunables::FromText("coinCount = 7\n", "t.toml", "floor");
  EXPECT_EQ(t.Get(tunable::floor::kCoinCount), 7);
  const Tunables menu = Tunables::FromText("[faces]\nprices = [0, 30]\n", "t.toml", "menu");
  EXPECT_EQ(menu.Get(tunable::menu::kFacePrices), (std::vector<int>{0, 30}));
  EXPECT_TRUE(menu.Get(tunable::menu::kCatSkinPrices).empty());
  const Tunables empty = Tunables::FromText("", "t.toml", "match");
  // Compared with the declaration's own default, not a number, so a new default for the pitch does
  // not break the test.
  EXPECT_FLOAT_EQ(empty.Get(tunable::match::kLightPitch), tunable::match::kLightPitch.defaultValue);
  EXPECT_TRUE(empty.Get(tunable::match::kMusicLoop));
}

// Overrides are held statically, not in a Tunables object: the loads after the loop see them, and
// so would later tests in the same process if they were not cleared.
TEST(TunablesTest, OverridesAreCheckedLikeTheFileAndReachEveryLaterLoad) {
  const struct {
    const char* file;
    const char* key;
    const char* value;
    const char* error;  // empty: taken
  } cases[] = {
      {"floor", "coinCount", "12", ""},
      {"player", "body.mass", "2.5", ""},
      {"menu", "faces.prices", "[0, 1, 2]", ""},
      {"floor", "coinCount", "12.5", "floor.coinCount must be a whole number"},
      {"floor", "coinCount", "99999", "floor.coinCount = 99999 is outside [0, 10000]"},
      {"floor", "coins", "3", "floor.coins is not a tunable"},
      {"player", "speed", "4 = 5", "player.speed: '4 = 5' is not a value"},
      {"player", "speed", "4\nspeed = 5", "player.speed: expected one value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + "." + c.key + " = " + c.value);
    std::string error;
    // The result and the text must agree: true with the error left empty, or false with the reason
    // in it.
    EXPECT_EQ(Tunables::Override(c.file, c.key, c.value, error), c.error[0] == '\0');
    EXPECT_EQ(error, c.error);
  }
  // The refused 12.5 and 99999 came after the accepted 12, so reading 12 also shows that a refused
  // override leaves the earlier one in place.
  EXPECT_EQ(Tunables::Load("floor").Get(tunable::floor::kCoinCount), 12);
  EXPECT_FLOAT_EQ(Tunables::Load("player").Get(tunable::player::kBodyMass), 2.5f);
  EXPECT_FLOAT_EQ(Tunables::Load("player").Get(tunable::player::kSpeed), 4.0f) << "the file's own value";
  EXPECT_EQ(Tunables::Load("menu").Get(tunable::menu::kFacePrices), (std::vector<int>{0, 1, 2}));
  // After clearing, the count comes from the floor file itself again; 40 must follow that file
  // when it is retuned.
  Tunables::ClearOverrides();
  EXPECT_EQ(Tunables::Load("floor").Get(tunable::floor::kCoinCount), 40);
}

}  // namespace
