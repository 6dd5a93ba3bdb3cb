#pragma once
// Plays one match of a GameSession through the game's own flow: press the start control, play
// (the autopilot steers, or nobody does), wait for the end panel, then press its next-level
// control and wait for the reload into the next match. Reports what the match came to.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/autopilot.h"
#include "app/game_session.h"

struct MatchReport {
  struct Standing {
    std::string name;
    std::optional<int> place;  // none: still standing when the match ended
    bool isPlayer = false;
    std::string intelligence;  // a bot's drawn level ("Smart"); empty for the player
    // When it was eliminated: the frame (counted as `frames` is) and the match clock.
    std::optional<uint64_t> frame;
    std::optional<float> matchSeconds;
  };
  int level = 0;
  int difficulty = 2;         // stored "Difficult" as the bots read it (0, 1 or 2)
  bool ended = false;         // the end of the match was reached
  uint64_t frames = 0;        // from the scene's first frame to the end of the match
  float matchSeconds = 0.0f;  // the match clock
  std::optional<int> playerPlace;
  int playerCoinsPicked = 0;
  std::optional<int> placeBonus;
  int coinBalanceBefore = 0;  // stored "Coin" when the scene was loaded
  int coinBalance = 0;        // stored "Coin" when the match ended
  int tilesTotal = 0;
  int tilesRemoved = 0;
  std::vector<Standing> standings;
  uint64_t stateHash = 0;
  struct FloorVisit {
    std::string floor;          // "StartPlatform", "Floor0", ...
    float matchSeconds = 0.0f;  // the match clock when the player was first seen over it
  };
  // The floors the player stood on, in order, each change once.
  std::vector<FloorVisit> playerFloors;
  // Frames of the match in which a character stood at rest (neither rising nor falling, this
  // frame and the last) and how many of those its own ground sense counted as airborne.
  struct Footing {
    uint64_t restFrames = 0;
    uint64_t airborneFrames = 0;
  };
  Footing playerFooting;
  Footing botFooting;  // summed over the bots
  int playerJumps = 0;
  int botJumps = 0;   // summed over the bots
  int pushes = 0;     // the player running into a bot
};

struct MatchRunnerOptions {
  float frameSeconds = 1.0f / 60.0f;
  float maxSeconds = 300.0f;  // of match clock
  bool autopilot = true;      // false: nobody touches the screen
};

class MatchRunner {
 public:
  MatchRunner(GameSession& session, const MatchRunnerOptions& options, Autopilot& autopilot);

  // Plays the match of the scene that is loaded now. On success the next match's scene is
  // loaded (but has not run a frame) when it returns. On failure returns nothing and sets
  // `error`; `report` then holds what was measured up to then.
  bool Play(MatchReport& report, std::string& error);

 private:
  void Frame();
  void Record(MatchReport& report) const;
  void CountFooting(MatchReport& report);
  // The bots' names and drawn levels, once the match has begun.
  void NoteBots();
  std::string BotLevel(const std::string& name) const;
  bool NextLevel(std::string& error);

  GameSession& session_;
  MatchRunnerOptions options_;
  Autopilot& autopilot_;
  std::vector<std::pair<Handle<GameObject>, float>> lastVerticalSpeed_;
  std::map<std::string, std::string> botLevels_;
  // The frame and match clock of each elimination so far, in the order of Standings::eliminations.
  std::vector<std::pair<uint64_t, float>> eliminationTimes_;
};
