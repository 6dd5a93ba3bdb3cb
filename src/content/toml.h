#pragma once

// The TOML parser checks its own state with assert(), and one check (a key's first character)
// fails on some malformed files that it otherwise reports as a parse error with a line. A bad
// level or tunables file must name its line in every build, not abort a debug one, so the parser
// runs with its checks as in a release build.
#define TOML_ASSERT(expr) static_cast<void>(0)
#include <toml++/toml.h>
