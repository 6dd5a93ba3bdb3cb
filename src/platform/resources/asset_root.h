#pragma once
// Where the game's authored content is: $CRUMBLE_ASSETS when set, else found from the
// executable's own place so an installed or moved build runs: <prefix>/bin/crumble reads
// <prefix>/share/crumble/, and a build tree reads the assets link its build made.
#include <string>

// The assets folder, without a trailing slash.
std::string AssetRoot();
// The folder beside the executable that holds the game's levels; when none does, the first
// place looked at (so the message that follows names a path a person can check).
std::string AssetsBesideExecutable();

// The folder of the running executable, or empty when the system cannot say.
std::string ExecutableDir();
