#pragma once
// How far apart two names are, for "did you mean" hints on misspelt keys.
#include <cstddef>
#include <string_view>

// Edits (insert, delete, replace) from `a` to `b`, letter case ignored.
size_t EditDistance(std::string_view a, std::string_view b);
