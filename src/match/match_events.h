#pragma once
// What happened in the current match, counted for the tools that report it (the simulator's
// lines): the player's jumps, the bots' jumps, and the player's pushes into bots. Cleared when
// a match starts and with the other statics.
struct MatchEvents {
  static inline int playerJumps = 0;
  static inline int botJumps = 0;
  static inline int pushes = 0;

  static void Clear() {
    playerJumps = 0;
    botJumps = 0;
    pushes = 0;
  }
};
