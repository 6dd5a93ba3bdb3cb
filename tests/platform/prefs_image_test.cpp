// The stored settings as one image (the page's IndexedDB record): every value reads back as it
// was, anything else reads as damage or as a newer version, and the image store hands its keeper
// one whole image per committed change and none for a dropped group.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/prefs/image_prefs_store.h"
#include "platform/prefs/prefs_transaction.h"
#include "platform/prefs/store_image.h"

namespace {
using Kind = StoreImageRead::Kind;
using Values = std::map<std::string, PrefValue>;

// The edges of each type: both int limits, the smallest and largest floats, the infinities, text
// that needs escaping, an empty text and an empty key. NaN is left out because it equals nothing,
// itself included, and would break comparing whole maps.
const Values kSample{
    {"Coin", int32_t{120}},
    {"Low", std::numeric_limits<int32_t>::min()},
    {"High", std::numeric_limits<int32_t>::max()},
    {"Volume", 0.1f},
    {"Tiny", std::numeric_limits<float>::denorm_min()},
    {"Largest", -std::numeric_limits<float>::max()},
    {"Up", std::numeric_limits<float>::infinity()},
    {"Down", -std::numeric_limits<float>::infinity()},
    {"PlayerName", std::string("Ann \"the\" \\ \n\xc3\xa9\xe2\x9c\x93")},
    {"Empty", std::string()},
    {"", int32_t{1}},
};

TEST(StoreImageTest, EveryValueReadsBackAsItWasNaNIncluded) {
  Values values = kSample;
  values["NotANumber"] = std::numeric_limits<float>::quiet_NaN();
  StoreImageRead read = DecodeStoreImage(EncodeStoreImage(values));
  ASSERT_EQ(read.kind, Kind::Sound) << read.detail;
  ASSERT_TRUE(read.values.contains("NotANumber"));
  EXPECT_TRUE(std::isnan(std::get<float>(read.values.at("NotANumber"))));
  // Checked on its own above, NaN comes out of both maps so that the rest can be compared with ==.
  read.values.erase("NotANumber");
  values.erase("NotANumber");
  EXPECT_EQ(read.values, values);
  // A store without values still has a sound image, which is different from having no image at
  // all.
  EXPECT_EQ(DecodeStoreImage(EncodeStoreImage({})).kind, Kind::Sound);
}

// A higher format is reported as newer even though its values would read well, so it is not
// mistaken for damage.
TEST(StoreImageTest, NothingStoredIsAbsentAndAHigherFormatIsNewer) {
  EXPECT_EQ(DecodeStoreImage(std::nullopt).kind, Kind::Absent);
  const StoreImageRead newer = DecodeStoreImage(R"({"format": 2, "values": {"Coin": ["int", 1]}})");
  EXPECT_EQ(newer.kind, Kind::Newer);
  EXPECT_NE(newer.detail.find("store format 2"), std::string::npos) << newer.detail;
}

TEST(StoreImageTest, AnythingButAnImageOfOursIsDamageNamingWhatIsWrong) {
  struct Case {
    const char* text;
    const char* named;
  };
  // Some cases sit just past a limit: 2147483648 is one above the largest int, and 1e39 is beyond
  // the largest float, about 3.4e38. The last key holds control characters, which the message must
  // show as text such as \x1b instead of passing them raw to a terminal.
  const Case cases[] = {
      {"", "do not read as JSON"},
      {"{\"format\": 1, \"values\": {", "do not read as JSON"},
      {"[1, 2]", "no store format"},
      {R"({"values": {}})", "no store format"},
      {R"({"format": "1", "values": {}})", "no store format"},
      {R"({"format": 0, "values": {}})", "unknown store format 0"},
      {R"({"format": 1})", "no stored values"},
      {R"({"format": 1, "values": [1]})", "no stored values"},
      {R"({"format": 1, "values": {"Coin": 5}})", "\"Coin\" holds \"5\""},
      {R"({"format": 1, "values": {"Coin": ["int"]}})", "\"Coin\""},
      {R"({"format": 1, "values": {"Coin": ["int", 1.5]}})", "\"Coin\""},
      {R"({"format": 1, "values": {"Coin": ["int", 2147483648]}})", "\"Coin\""},
      {R"({"format": 1, "values": {"Volume": ["float", "loud"]}})", "\"Volume\""},
      {R"({"format": 1, "values": {"Volume": ["float", 1e39]}})", "\"Volume\""},
      {R"({"format": 1, "values": {"PlayerName": ["string", 5]}})", "\"PlayerName\""},
      {R"({"format": 1, "values": {"Sound": ["bool", true]}})", "\"Sound\""},
      {R"({"format": 1, "values": {"\u001b]0;x\u0007": 5}})", "\"\\x1b]0;x\\x07\""},
  };
  for (const Case& c : cases) {
    const StoreImageRead read = DecodeStoreImage(std::string(c.text));
    EXPECT_EQ(read.kind, Kind::Damaged) << c.text;
    EXPECT_NE(read.detail.find(c.named), std::string::npos) << c.text << " -> " << read.detail;
    // Damage hands over no values, not even those that read well before the fault.
    EXPECT_TRUE(read.values.empty()) << c.text;
  }
}

// Tries each proper prefix, from no bytes to all but the last. This holds only while the image's
// last byte is needed to complete it: a newline added at the end by the encoder would make the
// prefix one byte shorter read as sound.
TEST(StoreImageTest, EveryImageCutShortIsDamage) {
  const std::string image = EncodeStoreImage(kSample);
  for (size_t length = 0; length < image.size(); ++length) {
    EXPECT_EQ(DecodeStoreImage(image.substr(0, length)).kind, Kind::Damaged) << length;
  }
}

// Installs an image store as the active one, starting with Coin at 100, whose keeper appends each
// image to `kept_`. The number of entries tells how often the store was saved.
class ImagePrefsStoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    PrefsStore::Install(std::make_unique<ImagePrefsStore>(
        Values{{"Coin", int32_t{100}}}, [this](const std::string& image) { kept_.push_back(image); }));
  }
  // The keeper holds a pointer to this fixture, so the store is uninstalled before the fixture
  // goes away.
  void TearDown() override { PrefsStore::Install(nullptr); }

  // The values of the last image kept.
  Values LastKept() const {
    // back() needs at least one image, so tests assert the size of `kept_` before calling this.
    const StoreImageRead read = DecodeStoreImage(kept_.back());
    EXPECT_EQ(read.kind, Kind::Sound) << read.detail;
    return read.values;
  }

  std::vector<std::string> kept_;
};

TEST_F(ImagePrefsStoreTest, EachWriteOutsideAGroupIsKeptWhole) {
  PrefsStore& store = PrefsStore::active();
  EXPECT_TRUE(kept_.empty());  // opening writes nothing
  EXPECT_TRUE(store.Set("Name", std::string("Ann")));
  ASSERT_EQ(kept_.size(), 1u);
  // The image carries the untouched Coin as well as the new name: it is the whole store, not just
  // the change.
  EXPECT_EQ(LastKept(), (Values{{"Coin", int32_t{100}}, {"Name", std::string("Ann")}}));
  EXPECT_TRUE(store.DeleteAll());
  ASSERT_EQ(kept_.size(), 2u);
  // Clearing the store is a change like others and is kept as an image without values.
  EXPECT_TRUE(LastKept().empty());
}

TEST_F(ImagePrefsStoreTest, AGroupIsKeptAsOneImageAtItsCommitAndADroppedOneNotAtAll) {
  {
    PrefsTransaction purchase;
    PrefsStore::active().Set("Coin", int32_t{40});
    PrefsStore::active().Set("Bought", int32_t{1});
    // Neither set has reached the keeper yet; both arrive together in the one image made by the
    // commit.
    EXPECT_TRUE(kept_.empty());
    EXPECT_TRUE(purchase.Commit());
  }
  ASSERT_EQ(kept_.size(), 1u);
  EXPECT_EQ(LastKept(), (Values{{"Coin", int32_t{40}}, {"Bought", int32_t{1}}}));
  {
    // Leaving the block without Commit drops the group: no second image appears, and the active
    // store goes back from 0 to 40.
    PrefsTransaction dropped;
    PrefsStore::active().Set("Coin", int32_t{0});
  }
  EXPECT_EQ(kept_.size(), 1u);
  EXPECT_EQ(PrefsStore::active().All(), (Values{{"Coin", int32_t{40}}, {"Bought", int32_t{1}}}));
}
}  // namespace
