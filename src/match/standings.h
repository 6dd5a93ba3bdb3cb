#pragma once
// Shared arithmetic and writes of a character's elimination: the place, the finishing time, the
// place bonus and the end-of-match labels. The lava handling of the player and the bots calls
// these, so all three characters end a match the same way.
#include <string>
#include <vector>

#include "match/match_ui.h"

struct Standings {
  struct Elimination {
    std::string name;  // the character's name (the stored player name for the player)
    int place = 0;
    bool isPlayer = false;
  };
  // Who was eliminated in this match, in order, with the place each got (cleared by Restart).
  static inline std::vector<Elimination> eliminations;
  // Coins the player picked up in this match, in either build (cleared when a match starts).
  static inline int matchCoins = 0;
  // The player's coin total of this match as the end panel shows it (coins picked up plus the
  // place bonus), which the double-coin reward doubles; 0 until the player's fall or win.
  static inline int matchTotal = 0;
  // Names with room, made by MakeRoomForEliminations, moved into the eliminations one by one.
  static inline std::vector<std::string> spareNames;

  // The place `statsCounter` gives the next eliminated character; lowers the counter and records
  // the elimination under `name`.
  static int TakePlace(const std::string& name, bool isPlayer);

  // Clears the eliminations and makes room for a match's: the list, and a name with room for
  // each (taken by TakePlace), so that a character leaving allocates nothing.
  static void MakeRoomForEliminations(size_t characters);

  // The bonus in coins for finishing at `place` (1..9): 100 - 10 x place.
  static int PlaceBonus(int place);

  // "mm:ss" from the match clock: minutes and seconds, each zero-filled to two digits at least.
  static std::string FinishingTimeText(float timer);

  // Ends the clock (gameStarted := false), then writes FinishingTimeText(timer) on the
  // "GameController" object's time label.
  static void WriteTimeText(float timer);

  // Adds `coins` to the stored "Coin" (default 0) and returns the new balance; the balance stops
  // at the largest 32-bit value instead of wrapping.
  static int AddCoins(int coins);

  // The player picked up a coin: one more on the stored "Coin" and on this match's count.
  // Returns the new balance.
  static int PickUpCoin();

  // The player's coin total of this match: the coins picked up plus the place bonus. It is what
  // the end panel shows and what the double-coin reward doubles.
  static int MatchTotal(int bonus);

  // Sets the text of `label` when it is wired (an unwired or destroyed label is skipped).
  static void SetText(const Handle<Text>& label, const std::string& text);

  // The coin summary of the end panel: this match's coins picked up, the bonus, and their sum
  // (MatchTotal), which it keeps as matchTotal and returns.
  static int WriteCoinSummary(const MatchUi& ui, int bonus);

  // Hides the in-game panel and shows the end panel.
  static void ShowEndPanel(const MatchUi& ui);
};
