#pragma once
// One side of a circle between folders, for the include graph check to find.
#include "b/b.h"
