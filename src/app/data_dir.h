#pragma once
// The data directory: the stored settings (prefs.db) and the log file (crumble.log).
#include <optional>
#include <string>

#include "app/commands.h"

// $XDG_DATA_HOME/crumble/save, else $HOME/.local/share/crumble/save; empty when neither is known.
// The saves have a folder of their own because an install under ~/.local puts the game's assets
// in ~/.local/share/crumble: deleting save/ resets progress, uninstalling leaves it alone.
std::string DefaultDataDir();

// Saves of earlier versions lay in the folder above the default one. Moves the store and its
// companions (-wal, -shm, -journal) down into `saveDir` once, the store last, so a move cut short
// is finished on the next start. Nothing moves when `saveDir` holds a store already. nullopt when
// nothing had to move or all moved (`moved` says which); otherwise the error text.
std::optional<std::string> MoveEarlierSaves(const std::string& saveDir, bool& moved);

// Creates options.dataDir if needed (moving earlier saves into the default folder first), opens crumble.log in it and installs its stored settings
// as the store PlayerPrefs uses. nullopt when all is open; otherwise the error text, and the
// game's data is left as it was.
std::optional<std::string> OpenDataDir(const CommonOptions& options);

// Why a headless session must end now: a write of the stored settings failed since
// `failuresBefore` of them had (PrefsStore::failures()). nullopt while all were stored.
std::optional<std::string> FailedSave(int failuresBefore);
