/*
 * Reads and changes a material's integers and keywords; each setter here clears the set-up mark
 * first, even when the value stays the same.
 */
#include "platform/render/material.h"

int Material::GetInt(std::string_view property) const {
  auto it = ints_.find(property);
  // A stored 0 and a missing property read the same; HasInt tells them apart.
  return it == ints_.end() ? 0 : it->second;
}

void Material::SetInt(std::string_view property, int value) {
  setUpMark_ = 0;
  auto it = ints_.find(property);
  if (it == ints_.end()) {
    ints_.emplace(std::string(property), value);
  } else {
    it->second = value;
  }
}

void Material::EnableKeyword(std::string_view keyword) {
  setUpMark_ = 0;
  if (!keywords_.contains(keyword)) keywords_.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  setUpMark_ = 0;
  auto it = keywords_.find(keyword);
  if (it != keywords_.end()) keywords_.erase(it);
}
