// The skin and face catalogues: loaded by name once per process, loaded again after a failure
// or an unload, and bad files refused with the file and line.
#include <gtest/gtest.h>

#include "menu/catalogue.h"
#include "menu/catalogue_fixture.h"
#include "platform/core/log.h"

namespace {

// Prices and colours both run bunny, cat, bear. In this text a hash followed by a space opens a
// comment, while one followed by hex digits is a colour, so it covers a comment on its own line
// and one after a record.
const char* kSkins = R"(class SkinControl
# name  prices  colours  pattern
skin Classic 0 0 0 #F5F0EB #F29E47 #8C5C38 plain
skin Tiger 90 100 110 #FAB34D #FA992E #E68529 stripes   # the one with stripes
)";

TEST(CatalogueTest, LoadsOnceAndKeepsTheSameInstance) {
  // Has to exist before the first Instance call: its constructor drops catalogues an earlier test
  // left loaded and moves the lookup to the scratch folder.
  ScratchResources resources;
  resources.Write("SkinControl", kSkins);
  // Earlier tests may already have read files, so the count is compared with this starting value.
  const int reads = Resources::fileReads();
  SkinControl* first = SkinControl::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->items.size(), 2u);
  EXPECT_EQ(first->items[1].name, "Tiger");
  EXPECT_EQ(first->items[1].prices[1], 100);
  EXPECT_EQ(first->items[1].pattern, "stripes");
  // The second colour of Classic is #F29E47, so its red channel is 0xF2, that is 242 / 255 or
  // about 0.949.
  EXPECT_FLOAT_EQ(first->items[0].colors[1].x, 0xF2 / 255.0f);
  first->items[1].prices[0] = 7;  // what a menu writes stays in the shared records
  EXPECT_EQ(SkinControl::Instance(), first);
  EXPECT_EQ(SkinControl::Instance()->items[1].prices[0], 7);
  EXPECT_EQ(Resources::fileReads(), reads + 1);
}

TEST(CatalogueTest, MissingFileIsTriedAgainOnEveryCallAndAnUnloadedOneIsReloaded) {
  ScratchResources resources;
  const int reads = Resources::fileReads();
  EXPECT_EQ(FaceControl::Instance(), nullptr);
  EXPECT_EQ(FaceControl::Instance(), nullptr);
  // A failed attempt counts as a read and is not remembered, so two calls make two reads.
  EXPECT_EQ(Resources::fileReads(), reads + 2);
  // rfind from position 0 can match only at the very start, so this tests for a prefix and lets
  // the message go on after it.
  EXPECT_EQ(Resources::LastError("FaceControl").rfind(resources.path("FaceControl") + ": cannot be read", 0), 0u);

  resources.Write("FaceControl", "class FaceControl\nface Happy 0 happy\nface Cool 30 cool\n");
  FaceControl* faces = FaceControl::Instance();
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->items[1].style, "cool");
  EXPECT_TRUE(Resources::LastError("FaceControl").empty());

  // From here on `faces` must not be used. The file written next has one face instead of two, so
  // the size shows which version was loaded.
  Resources::Unload("FaceControl");  // the cached object is gone: the next call loads afresh
  resources.Write("FaceControl", "class FaceControl\nface Happy 0 happy\n");
  ASSERT_NE(FaceControl::Instance(), nullptr);
  EXPECT_EQ(FaceControl::Instance()->items.size(), 1u);
}

TEST(CatalogueTest, AnAssetOfAnotherClassIsNone) {
  ScratchResources resources;
  resources.Write("SkinControl", "class FaceControl\nface Happy 0 happy\n");
  FaceControl::Instance();  // the face class is known to the store
  // The text is a valid face catalogue, so the refusal rests on the class named in its first line
  // and not on a bad record.
  EXPECT_EQ(SkinControl::Instance(), nullptr);
}

TEST(CatalogueTest, BadFilesAreRefusedNamingFileAndLine) {
  const struct {
    const char* name;
    const char* asset;
    const char* text;
    const char* message;  // after "path:"
  } cases[] = {
      {"no class line", "SkinControl", "skin Classic 0 0 0 #FFFFFF #FFFFFF #FFFFFF plain\n",
       "1: the first line must be \"class NAME\""},
      {"empty", "SkinControl", "# nothing\n", "1: empty file"},
      {"no records", "FaceControl", "class FaceControl\n", "1: no face records"},
      {"negative price", "SkinControl", "class SkinControl\n\nskin A 0 -5 0 #FFFFFF #FFFFFF #FFFFFF plain\n",
       "3: cat price -5 is outside 0 to 1000000000"},
      {"absurd price", "FaceControl", "class FaceControl\nface A 0 happy\nface B 1000000001 cool\n",
       "3: price 1000000001 is outside"},
      {"price not a number", "FaceControl", "class FaceControl\nface A free happy\n",
       "2: price \"free\" is not a whole number"},
      {"short record", "SkinControl", "class SkinControl\nskin A 0 0\n", "2: missing bear price"},
      {"skin without a look", "SkinControl", "class SkinControl\nskin A 0 0 0\n", "2: no look: missing bunny colour"},
      {"skin without a pattern", "SkinControl", "class SkinControl\nskin A 0 0 0 #FFFFFF #FFFFFF #FFFFFF\n",
       "2: no look: missing the pattern"},
      {"face without a look", "FaceControl", "class FaceControl\nface A 0\n", "2: no look: missing the face's style"},
      {"bad colour", "SkinControl", "class SkinControl\nskin A 0 0 0 #FFFFFF red #FFFFFF plain\n",
       "2: cat colour \"red\" is not a colour"},
      {"other record", "FaceControl", "class FaceControl\nskin A 0 happy\n", "2: expected a \"face\" record"},
      {"unknown class", "FaceControl", "class Shop\nface A 0 happy\n", "1: no asset class named \"Shop\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the file and the loaded catalogue of the case before out of
    // the way.
    ScratchResources resources;
    resources.Write(c.asset, c.text);
    const bool loaded = std::string(c.asset) == "SkinControl" ? SkinControl::Instance() != nullptr
                                                              : FaceControl::Instance() != nullptr;
    EXPECT_FALSE(loaded);
    const std::string expected = resources.path(c.asset) + ":" + c.message;
    EXPECT_EQ(Resources::LastError(c.asset).rfind(expected, 0), 0u) << Resources::LastError(c.asset);
  }
}

// The shipped catalogues: enough items for each panel to scroll, free first items, prices a
// player earns in a few matches each.
TEST(CatalogueTest, TheGamesCataloguesHaveScrollingPanelsOfPricedItems) {
  // Drops whatever is loaded, so that both catalogues are read again from the game's own folder.
  Resources::UnloadAll();
  const SkinControl* skins = SkinControl::Instance();
  const FaceControl* faces = FaceControl::Instance();
  ASSERT_NE(skins, nullptr) << Resources::LastError("SkinControl");
  ASSERT_NE(faces, nullptr) << Resources::LastError("FaceControl");
  EXPECT_GE(skins->items.size(), 8u);
  EXPECT_GE(faces->items.size(), 8u);
  // Prices below 0 are refused on loading, so a sum of zero means that all three are zero.
  EXPECT_EQ(skins->items[0].prices[0] + skins->items[0].prices[1] + skins->items[0].prices[2], 0);
  EXPECT_EQ(faces->items[0].prices[0], 0);
  // Skin prices may repeat but not fall, checked on the bunny's; the cap of 1000 is checked on the
  // bear's. Face prices must rise strictly. Both loops begin at 1 because they look back one item.
  for (size_t i = 1; i < skins->items.size(); ++i) {
    EXPECT_GE(skins->items[i].prices[0], skins->items[i - 1].prices[0]) << skins->items[i].name;
    EXPECT_LE(skins->items[i].prices[2], 1000) << skins->items[i].name;
  }
  for (size_t i = 1; i < faces->items.size(); ++i) EXPECT_GT(faces->items[i].prices[0], faces->items[i - 1].prices[0]);
}

}  // namespace
