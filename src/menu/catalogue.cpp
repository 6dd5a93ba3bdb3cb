#include "menu/catalogue.h"

#include <charconv>

#include "platform/core/log.h"

namespace {
// "#RRGGBB" as an opaque colour; fails naming `what` otherwise.
Color ReadColor(const ResourceFile& file, const ResourceLine& line, size_t i, const char* what) {
  if (i >= line.words.size()) file.Fail(line.number, Str("no look: missing ", what));
  const std::string& word = line.words[i];
  unsigned value = 0;
  const char* begin = word.data() + 1;
  const char* end = word.data() + word.size();
  if (word.size() != 7 || word[0] != '#' || std::from_chars(begin, end, value, 16).ptr != end) {
    file.Fail(line.number, Str(what, " \"", word, "\" is not a colour like #FFAA00"));
  }
  return Color(((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1.0f);
}

int ReadPrice(const ResourceFile& file, const ResourceLine& line, size_t i, const char* what) {
  return static_cast<int>(file.Integer(line, i, 0, kMaxPrice, what));
}

void ExpectRecord(const ResourceFile& file, const ResourceLine& line, const char* kind, size_t words) {
  if (line.words[0] != kind) file.Fail(line.number, Str("expected a \"", kind, "\" record, not \"", line.words[0], "\""));
  if (line.words.size() > words) file.Fail(line.number, Str("too many words for a ", kind, " record"));
}

void ExpectSome(const ResourceFile& file, size_t count, const char* kind) {
  if (count == 0) file.Fail(1, Str("no ", kind, " records: the shop needs at least its free item"));
}
}  // namespace

std::unique_ptr<SkinControl> SkinControl::Read(const ResourceFile& file) {
  auto asset = std::make_unique<SkinControl>();
  for (const ResourceLine& line : file.lines) {
    ExpectRecord(file, line, "skin", 9);
    Skin skin;
    if (line.words.size() < 2) file.Fail(line.number, "missing the skin's name");
    skin.name = line.words[1];
    skin.bunnyPrice = ReadPrice(file, line, 2, "bunny price");
    skin.catPrice = ReadPrice(file, line, 3, "cat price");
    skin.bearPrice = ReadPrice(file, line, 4, "bear price");
    skin.colors = {ReadColor(file, line, 5, "bunny colour"), ReadColor(file, line, 6, "cat colour"),
                   ReadColor(file, line, 7, "bear colour")};
    if (line.words.size() < 9) file.Fail(line.number, "no look: missing the pattern (plain, stripes, spots, checks)");
    skin.pattern = line.words[8];
    asset->Skins.push_back(std::move(skin));
  }
  ExpectSome(file, asset->Skins.size(), "skin");
  return asset;
}

std::unique_ptr<FaceControl> FaceControl::Read(const ResourceFile& file) {
  auto asset = std::make_unique<FaceControl>();
  for (const ResourceLine& line : file.lines) {
    ExpectRecord(file, line, "face", 4);
    Face face;
    if (line.words.size() < 2) file.Fail(line.number, "missing the face's name");
    face.name = line.words[1];
    face.price = ReadPrice(file, line, 2, "price");
    if (line.words.size() < 4) file.Fail(line.number, "no look: missing the face's style");
    face.style = line.words[3];
    asset->Faces.push_back(std::move(face));
  }
  ExpectSome(file, asset->Faces.size(), "face");
  return asset;
}
