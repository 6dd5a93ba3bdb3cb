#pragma once
// The data directory: the stored settings (prefs.db) and the log file (crumble.log).
#include <optional>
#include <string>

#include "app/commands.h"

// $XDG_DATA_HOME/crumble, else $HOME/.local/share/crumble; empty when neither is known.
std::string DefaultDataDir();

// Creates options.dataDir if needed, opens crumble.log in it and installs its stored settings
// as the store PlayerPrefs uses. nullopt when all is open; otherwise the error text, and the
// game's data is left as it was.
std::optional<std::string> OpenDataDir(const CommonOptions& options);
