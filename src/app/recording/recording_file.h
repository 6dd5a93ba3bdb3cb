#pragma once
// A recorded window session, as `crumble play --record FILE` writes it and `crumble replay FILE`
// reads it: JSON lines, one header (the format, the build that wrote it, the seed, the player's
// build, every stored setting at the start), one line per tick of the game (the window's
// size, the gamepad's stick, the window's events and the input source's state as the tick began),
// and one end line (the state the session ended in). A build of the game plays a recording the same only
// when it is the build that made it, so the header names the build by a fingerprint of the
// executable and the assets.
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/character_content.h"
#include "platform/prefs/prefs_store.h"
#include "platform/window/window_loop.h"

struct RecordingHeader {
  std::string version;  // CRUMBLE_VERSION
  std::string build;    // BuildFingerprint()
  uint64_t seed = 0;
  PlayerBuild playerBuild = PlayerBuild::Controller;
  bool developerTools = false;
  std::map<std::string, PrefValue> store;  // every stored setting when the session began
};

struct RecordedTick {
  WindowFrameInput window;
  ScriptedInput::State input;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedTick> ticks;
  nlohmann::json end;  // the end state (see EndState)
};

// A window loop's `playFrame` that gives it the recording's ticks in order from tick `next`,
// counting them there, then ends the run. The recording and `next` must outlive the loop.
std::function<bool(WindowFrameInput&, ScriptedInput&)> PlayTicks(const Recording& recording, size_t& next);

// 16 hex digits naming this build: the executable's bytes and every asset file.
std::string BuildFingerprint();

class RecordingWriter {
 public:
  // False with `error` when the file cannot be made.
  bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
  void Tick(const WindowFrameInput& window, const ScriptedInput& input);
  // Writes the end line and closes the file; false with `error` when something was not written.
  bool Finish(const nlohmann::json& end, std::string& error);

 private:
  std::ofstream out_;
  std::string path_;
};

// Reads a whole recording; false with `error` naming the file and the line for a recording
// that is cut short, edited or not one at all. A recording from another build reads, and says so
// through its header.
bool ReadRecording(const std::string& path, Recording& recording, std::string& error);
