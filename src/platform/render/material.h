#pragma once
// A material of the standard lit shader: colour, integer properties, shader keywords and a
// render queue (-1: the shader's own). The renderer reads "_SrcBlend", "_DstBlend", "_ZWrite"
// and the alpha keywords to choose how a surface is blended.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/math.h"

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, const Color& color = Color(1.0f)) : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }

  int GetInt(const std::string& property) const;  // 0 when never set
  void SetInt(const std::string& property, int value) { ints_[property] = value; }
  bool HasInt(const std::string& property) const { return ints_.count(property) != 0; }
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  // The queue the renderer sorts by: the set one, or the shader's own (2000, geometry).
  int effectiveRenderQueue() const { return renderQueue_ < 0 ? 2000 : renderQueue_; }

  // A face or skin drawn as a texture: the renderer paints it procedurally from this name.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string texture) { texture_ = std::move(texture); }

 private:
  std::string name_;
  Color color_{1.0f};
  std::map<std::string, int> ints_;
  std::set<std::string> keywords_;
  int renderQueue_ = -1;
  std::string texture_;
};

using MaterialRef = std::shared_ptr<Material>;
