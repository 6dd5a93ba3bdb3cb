/*
 * Parses the shop's skin and face records into catalogues, with one template for both kinds. Read
 * takes the record word and price layout from the item's kFormat, then passes ReadLook the
 * position where the look begins. Errors go to file.Fail with the line number, and the code after
 * each check relies on that call not returning.
 */
#include "menu/catalogue.h"
#include "platform/core/quoted.h"

#include <charconv>

#include "platform/core/log.h"

namespace {
// Indexed by animal, in the order the prices stand in a record.
constexpr const char* kAnimalPrices[Stored::kAnimalCount] = {"bunny price", "cat price", "bear price"};

// "#RRGGBB" as an opaque colour; fails naming `what` otherwise.
Color ReadColor(const ResourceFile& file, const ResourceLine& line, size_t i, const char* what) {
  if (i >= line.words.size()) file.Fail(line.number, Str("no look: missing ", what));
  const std::string& word = line.words[i];
  unsigned value = 0;
  const char* begin = word.data() + 1;
  const char* end = word.data() + word.size();
  // The length is tested first, so parsing sees exactly six characters and must use them all:
  // "#12G456" stops at the G and is refused.
  if (word.size() != 7 || word[0] != '#' || std::from_chars(begin, end, value, 16).ptr != end) {
    file.Fail(line.number, Str(what, " ", Quoted(word), " is not a colour like #FFAA00"));
  }
  // "#FFAA00" splits into 255, 170 and 0, giving about 1.0, 0.67 and 0.0.
  return Color(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1.0f);
}

int ReadPrice(const ResourceFile& file, const ResourceLine& line, size_t i, const char* what) {
  return static_cast<int>(file.Integer(line, i, 0, kMaxPrice, what));
}
}  // namespace

void Skin::ReadLook(const ResourceFile& file, const ResourceLine& line, size_t first) {
  // Braces evaluate left to right, so the first bad colour is the one reported.
  colors = {ReadColor(file, line, first, "bunny colour"), ReadColor(file, line, first + 1, "cat colour"),
            ReadColor(file, line, first + 2, "bear colour")};
  if (line.words.size() <= first + 3) file.Fail(line.number, "no look: missing the pattern (plain, stripes, spots, checks)");
  pattern = line.words[first + 3];
}

void Face::ReadLook(const ResourceFile& file, const ResourceLine& line, size_t first) {
  if (line.words.size() <= first) file.Fail(line.number, "no look: missing the face's style");
  style = line.words[first];
}

template <class Item>
std::unique_ptr<ItemCatalogue<Item>> ItemCatalogue<Item>::Read(const ResourceFile& file) {
  const CatalogueFormat& format = Item::kFormat;
  const size_t prices = format.pricedByAnimal ? Stored::kAnimalCount : 1;
  // Nine words for a skin (2 + 3 + 4) and four for a face (2 + 1 + 1).
  const size_t words = 2 + prices + Item::kLookWords;
  auto asset = std::make_unique<ItemCatalogue>();
  for (const ResourceLine& line : file.lines) {
    if (line.words[0] != format.record) {
      file.Fail(line.number, Str("expected a \"", format.record, "\" record, not ", Quoted(line.words[0])));
    }
    if (line.words.size() > words) file.Fail(line.number, Str("too many words for a ", format.record, " record"));
    Item item;
    if (line.words.size() < 2) file.Fail(line.number, Str("missing the ", format.record, "'s name"));
    item.name = line.words[1];
    if (format.pricedByAnimal) {
      for (size_t a = 0; a < prices; ++a) item.prices[a] = ReadPrice(file, line, 2 + a, kAnimalPrices[a]);
    } else {
      item.prices.fill(ReadPrice(file, line, 2, "price"));
    }
    // The look starts at word 5 for a skin and word 3 for a face.
    item.ReadLook(file, line, 2 + prices);
    asset->items.push_back(std::move(item));
  }
  if (asset->items.empty()) file.Fail(1, Str("no ", format.record, " records: the shop needs at least its free item"));
  return asset;
}

// Read is defined in this source file, so each kind of item needs its instantiation here for other
// files to link.
template class ItemCatalogue<Skin>;
template class ItemCatalogue<Face>;
