#include "match/stored_keys.h"
