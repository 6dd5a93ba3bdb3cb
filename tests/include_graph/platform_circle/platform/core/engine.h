#pragma once
#include "platform/input/input.h"
