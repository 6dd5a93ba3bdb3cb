#pragma once
// A platform file reaching up into a game folder: a broken layer.
#include "a/a.h"
