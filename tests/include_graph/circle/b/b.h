#pragma once
// The other side of the circle.
#include "a/a.h"
