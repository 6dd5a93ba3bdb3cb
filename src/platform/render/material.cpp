#include "platform/render/material.h"

int Material::GetInt(const std::string& property) const {
  auto it = ints_.find(property);
  return it == ints_.end() ? 0 : it->second;
}
