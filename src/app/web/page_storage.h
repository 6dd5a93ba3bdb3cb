#pragma once
// The page's saves and desktop settings in the browser's own storage: the store PlayerPrefs
// uses is kept in IndexedDB (page_saves.js), the desktop settings (volumes, the hint count) in
// the page's localStorage, as the text of the desktop's settings file.
#include <optional>
#include <string>

#include "platform/prefs/desktop_settings.h"

// Installs the store PlayerPrefs uses, from what page_saves.js read before the game started. A
// damaged record is moved aside, with one error line and a notice naming it, and play starts
// afresh; storage the browser refused leaves a store in memory and a one-line notice. Returns
// why the page cannot start (saves of a newer version, left untouched), else nullopt.
std::optional<std::string> OpenPageSaves();

// A committed change is on its way to IndexedDB: the page takes no further step (so acknowledges
// nothing more) until it is stored.
bool PageSavePending();

DesktopSettings LoadPageSettings();
void SavePageSettings(const DesktopSettings& settings);
