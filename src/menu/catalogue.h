#pragma once
// The shop's catalogues, one a kind of item (SkinControl, FaceControl): data assets loaded once
// by their class's name and then held for the rest of the process (scene reloads keep them). A
// failed load, or an asset unloaded since, counts as nothing held, and the next Instance()
// loads again.
//
// Every record has a shop part, the same for each kind (what the shop binds at scene start: its
// buttons, labels, figure and prices), and its name and look as authored in the asset file. A
// record line reads "KIND NAME PRICE... LOOK...": one price, or one price an animal.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "match/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"

// Prices above this are refused when a catalogue is read: a purchase never comes near overflow.
inline constexpr long long kMaxPrice = 1000000000;

// The shop part of a record.
struct ShopItem {
  Handle<GameObject> previewButton;
  Handle<GameObject> buyButton;
  Handle<GameObject> selectButton;
  std::array<int, Stored::kAnimalCount> prices{};  // by animal; one price read is every animal's
  Handle<Text> priceText;
  Handle<Text> selectText;
  Handle<GameObject> characterType;
  std::string name;
};

// How a kind's records are written: the record's first word, and whether it has a price an animal.
struct CatalogueFormat {
  const char* record;
  bool pricedByAnimal;
};

struct Skin : ShopItem {
  static constexpr const char* kClassName = "SkinControl";
  // "skin NAME BUNNY-PRICE CAT-PRICE BEAR-PRICE #BUNNY #CAT #BEAR PATTERN".
  static constexpr CatalogueFormat kFormat{"skin", true};
  static constexpr size_t kLookWords = 4;
  void ReadLook(const ResourceFile& file, const ResourceLine& line, size_t first);

  std::array<Color, 3> colors{};  // coat of the bunny, cat and bear
  std::string pattern;            // "plain", or a pattern the renderer paints ("stripes", ...)
};

struct Face : ShopItem {
  static constexpr const char* kClassName = "FaceControl";
  // "face NAME PRICE STYLE".
  static constexpr CatalogueFormat kFormat{"face", false};
  static constexpr size_t kLookWords = 1;
  void ReadLook(const ResourceFile& file, const ResourceLine& line, size_t first);

  std::string style;  // the expression the renderer paints ("happy", "cool", ...)
};

// A catalogue as the shop sees it: the shop part of its records, in order.
class ShopCatalogue : public ScriptableObject {
 public:
  virtual size_t size() const = 0;
  virtual ShopItem& at(size_t i) = 0;  // i < size()
};

// The catalogue of one kind of item; its one shared instance is cached in m_Data.
template <class Item>
class ItemCatalogue final : public ShopCatalogue {
 public:
  static constexpr const char* kClassName = Item::kClassName;
  static ItemCatalogue* Instance() {
    if (!m_Data) m_Data = Resources::Load<ItemCatalogue>(kClassName);
    return m_Data.get();
  }
  static std::unique_ptr<ItemCatalogue> Read(const ResourceFile& file);

  size_t size() const override { return items.size(); }
  ShopItem& at(size_t i) override { return items[i]; }

  std::vector<Item> items;

 private:
  static inline Handle<ItemCatalogue> m_Data;
};

using SkinControl = ItemCatalogue<Skin>;
using FaceControl = ItemCatalogue<Face>;
