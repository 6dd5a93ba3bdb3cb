#pragma once
// Points the resource store at a scratch folder of catalogue files for one test, and back at
// the game's own assets afterwards; loaded catalogues are dropped both ways.
#include <string>

#include "platform/prefs_temp_dir.h"
#include "platform/resources/resources.h"

class ScratchResources {
 public:
  ScratchResources() : previous_(Resources::directory()) {
    Resources::UnloadAll();
    Resources::SetDirectory(dir_.path());
  }
  ~ScratchResources() {
    Resources::UnloadAll();
    Resources::SetDirectory(previous_);
  }
  ScratchResources(const ScratchResources&) = delete;
  ScratchResources& operator=(const ScratchResources&) = delete;

  void Write(const std::string& name, const std::string& text) const { WriteFile(dir_ / (name + ".txt"), text); }
  std::string path(const std::string& name) const { return dir_ / (name + ".txt"); }

 private:
  TempDir dir_;
  std::string previous_;
};
