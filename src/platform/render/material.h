#pragma once
// A material of the standard lit shader: colour, integer properties, shader keywords and a
// render queue (-1: the shader's own). The renderer reads "_SrcBlend", "_DstBlend", "_ZWrite"
// and the alpha keywords to choose how a surface is blended.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/recycling.h"

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, const Color& color = Color(1.0f)) : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  // Names are looked up as views, so that setting what is already set (a fading tile, every
  // frame) builds no strings.
  int GetInt(std::string_view property) const;  // 0 when never set
  void SetInt(std::string_view property, int value);
  bool HasInt(std::string_view property) const { return ints_.contains(property); }
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(keyword); }
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) {
    renderQueue_ = queue;
    setUpMark_ = 0;
  }
  // A mark (not 0) a caller gives a whole set-up it has just written (properties, keywords and
  // queue), so that writing the same set-up again can be skipped; any later change of a
  // property, a keyword or the queue clears it to 0.
  int setUpMark() const { return setUpMark_; }
  void MarkSetUp(int mark) { setUpMark_ = mark; }
  // The queue the renderer sorts by: the set one, or the shader's own (2000, geometry).
  int effectiveRenderQueue() const { return renderQueue_ < 0 ? 2000 : renderQueue_; }

  // A face or skin drawn as a texture: the renderer paints it procedurally from this name.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }

 private:
  std::string name_;
  Color color_{1.0f};
  // Recycled nodes: a tile's own material gets its properties when it is claimed, and gives
  // them back when the tile goes.
  std::map<std::string, int, std::less<>, RecyclingAllocator<std::pair<const std::string, int>>> ints_;
  std::set<std::string, std::less<>, RecyclingAllocator<std::string>> keywords_;
  int renderQueue_ = -1;
  int setUpMark_ = 0;
  std::string texture_;
};

using MaterialRef = std::shared_ptr<Material>;

// A copy of `original` in a recycled block: a renderer's own instance (a claimed tile takes one
// and gives it back when it goes).
inline MaterialRef MakeOwnMaterial(const Material& original) {
  return std::allocate_shared<Material>(RecyclingAllocator<Material>(), original);
}
