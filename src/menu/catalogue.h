#pragma once
// The shop's catalogues, SkinControl and FaceControl: data assets loaded once by their class's
// name and then held for the rest of the process (scene reloads keep them). A failed load, or an
// asset unloaded since, counts as nothing held, and the next Instance() loads again.
//
// Besides what the shop binds at scene start (its buttons, labels, figures and prices), every
// record carries its name and look as authored in the asset file.
#include <array>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"

// The one shared instance of an asset class, cached in m_Data.
template <class Asset>
class CatalogueAsset : public ScriptableObject {
 public:
  static Asset* Instance() {
    if (!m_Data) m_Data = Resources::Load<Asset>(Asset::kClassName);
    return m_Data.get();
  }

 private:
  static inline Handle<Asset> m_Data;
};

// Prices above this are refused when a catalogue is read: a purchase never comes near overflow.
inline constexpr long long kMaxPrice = 1000000000;

struct Skin {
  Handle<GameObject> previewButton;
  Handle<GameObject> buyButton;
  Handle<GameObject> selectButton;
  int bunnyPrice = 0;
  int catPrice = 0;
  int bearPrice = 0;
  Handle<Text> priceText;
  Handle<Text> selectText;
  Handle<GameObject> characterType;
  // The look, from the asset file.
  std::string name;
  std::array<Color, 3> colors{};  // coat of the bunny, cat and bear
  std::string pattern;            // "plain", or a pattern the renderer paints ("stripes", ...)
};

struct Face {
  Handle<GameObject> previewButton;
  Handle<GameObject> buyButton;
  Handle<GameObject> selectButton;
  int price = 0;
  Handle<Text> priceText;
  Handle<Text> selectText;
  Handle<GameObject> characterType;
  // The look, from the asset file.
  std::string name;
  std::string style;  // the expression the renderer paints ("happy", "cool", ...)
};

class SkinControl final : public CatalogueAsset<SkinControl> {
 public:
  static constexpr const char* kClassName = "SkinControl";
  // One line a skin: "skin NAME BUNNY-PRICE CAT-PRICE BEAR-PRICE #BUNNY #CAT #BEAR PATTERN".
  static std::unique_ptr<SkinControl> Read(const ResourceFile& file);
  std::vector<Skin> Skins;
};

class FaceControl final : public CatalogueAsset<FaceControl> {
 public:
  static constexpr const char* kClassName = "FaceControl";
  // One line a face: "face NAME PRICE STYLE".
  static std::unique_ptr<FaceControl> Read(const ResourceFile& file);
  std::vector<Face> Faces;
};
